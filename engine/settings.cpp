// Engine settings: defaults and their environment overrides.
#include "engine/settings.h"

#include <cstdlib>

namespace {
const char kDefaultArchivePassword[] = "marbloom";
const uint8_t kDefaultScrambleConstant = 0x4D;
}  // namespace

const char* ArchivePassword() {
    const char* fromEnvironment = std::getenv("QUILLON_ARCHIVE_PASSWORD");
    return fromEnvironment ? fromEnvironment : kDefaultArchivePassword;
}

uint8_t ScrambleConstant() {
    const char* fromEnvironment = std::getenv("QUILLON_SCRAMBLE_CONSTANT");
    if (!fromEnvironment || !*fromEnvironment) return kDefaultScrambleConstant;
    char* end = nullptr;
    unsigned long value = std::strtoul(fromEnvironment, &end, 0);
    // A value that is not a whole number from 0 to 255 is ignored, not truncated.
    if (*end != '\0' || value > 255) return kDefaultScrambleConstant;
    return (uint8_t)value;
}
