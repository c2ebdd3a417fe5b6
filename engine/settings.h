// Engine settings: the two values that may differ between installations without
// a rebuild. Each has one definition and a default, and can be overridden from
// the environment. Neither is ever logged or shown.
#pragma once

#include <cstdint>

// Password for encrypted archive members; QUILLON_ARCHIVE_PASSWORD overrides it.
const char* ArchivePassword();

// The constant the scrambled archive form subtracts from every byte after its
// prefix; QUILLON_SCRAMBLE_CONSTANT (decimal or 0x hex, 0 to 255) overrides it.
uint8_t ScrambleConstant();
