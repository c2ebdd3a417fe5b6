// Placeholder until the archive reader lands: no member can be extracted.
#include "data/archive_reader.h"

bool ExtractMember(const char*, const char*, const char*, uint8_t** data, int32_t* count) {
    *data = nullptr;
    *count = 0;
    return false;
}
