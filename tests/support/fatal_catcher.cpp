/*
 * CatchFatalErrors makes each engine fatal error throw FatalErrorThrown carrying its code and
 * text.
 */
#include "tests/support/fatal_catcher.h"

#include "engine/errors.h"

namespace {
void ThrowFatal(int32_t code, const char* text) { throw FatalErrorThrown{code, text}; }
}  // namespace

void CatchFatalErrors() { SetFatalErrorHook(ThrowFatal); }
