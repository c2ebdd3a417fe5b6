// Extracts one named member of a data archive into memory.
#pragma once

#include <cstdint>

// On success: *data is a new malloc block with the member's bytes (the caller
// frees it) and *count the number of bytes written. On failure: *data is null and
// *count 0. password may be null or empty for none.
bool ExtractMember(const char* member, const char* archive, const char* password,
                   uint8_t** data, int32_t* count);
