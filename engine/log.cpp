// Log: one line per call appended to the log file, when logging is on.
#include <cstdio>

#include "engine/sysmain.h"

void SYSMAIN::Log(const char* format, ...) {
    // Expanded whether or not logging is on, so both cases cost and behave alike.
    char line[512];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    if (!m_LogEnabled) return;
    FILE* file = fopen(m_LogPath, "a");
    if (!file) return;
    fprintf(file, "%s\n", line);
    fclose(file);
}
