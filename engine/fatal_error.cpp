// FatalError: every error of the engine ends here. The message box is shown
// while the display is still in the program's mode; then the device shuts down
// (restoring the desktop display mode) and the process ends with exit code 0.
#include <cstdio>
#include <cstdlib>

#include "engine/errors.h"
#include "engine/sysmain.h"

namespace {
FATALERRORHOOK g_FatalErrorHook = nullptr;
const char kFatalCaption[] = "Quillon Engine error...";

[[noreturn]] void EndWithText(SYSMAIN* engine, int32_t code, const char* text) {
    if (g_FatalErrorHook) g_FatalErrorHook(code, text);
    MessageBox(nullptr, text, kFatalCaption, MB_OK);
    engine->Shutdown();
    std::exit(0);
}
}  // namespace

void SetFatalErrorHook(FATALERRORHOOK hook) { g_FatalErrorHook = hook; }

void SYSMAIN::FatalError(int32_t code) {
    char text[FATAL_TEXT_MAX + 1];
    ComposeFatalText(text, code, nullptr);
    EndWithText(this, code, text);
}

void SYSMAIN::FatalError(int32_t code, const char* literal) {
    char text[FATAL_TEXT_MAX + 1];
    ComposeFatalText(text, code, literal);
    EndWithText(this, code, text);
}

void SYSMAIN::FatalErrorFormat(int32_t code, const char* format, ...) {
    // The expansion may be longer than the text can hold; ComposeFatalText cuts.
    char detail[FATAL_TEXT_MAX + 1];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(detail, sizeof detail, format, arguments);
    va_end(arguments);
    char text[FATAL_TEXT_MAX + 1];
    ComposeFatalText(text, code, detail);
    EndWithText(this, code, text);
}
