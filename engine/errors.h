// The one table of fatal errors: every message the engine can end with. Other
// code names errors by their number only.
#pragma once

#include <cstdint>

struct ERRORENTRY {
    int32_t code;
    const char* message;
};

enum { ERROR_TABLE_SIZE = 20, FATAL_TEXT_MAX = 511 };
extern const ERRORENTRY g_ErrorTable[ERROR_TABLE_SIZE];

// The message of the first entry with this code; entry 0's for unknown codes.
const char* ErrorMessage(int32_t code);

// Composes the text FatalError shows: message + detail, cut to FATAL_TEXT_MAX
// characters. out must hold FATAL_TEXT_MAX + 1 bytes. detail may be null.
void ComposeFatalText(char* out, int32_t code, const char* detail);

// Tests (and tools that must not end) can watch fatal errors: the hook receives
// the code and the composed text before the message box. If it returns, the
// error goes on as usual; a test hook throws instead.
typedef void (*FATALERRORHOOK)(int32_t code, const char* text);
void SetFatalErrorHook(FATALERRORHOOK hook);
