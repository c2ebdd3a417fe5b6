// The version every Quillon program reports with --version.
#pragma once

#include <cstdio>

#define QUILLON_VERSION "1.0.0"

// Prints "PROGRAM (Quillon) VERSION" on standard output.
inline void PrintVersion(const char* program) { printf("%s (Quillon) %s\n", program, QUILLON_VERSION); }
