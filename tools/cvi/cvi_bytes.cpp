// Small file and number helpers of the CVI library.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tools/cvi/cvi_bytes.h"

// Reads in 64 KiB blocks until fread returns 0, which happens both at end of file and on a read
// error. ferror afterwards tells the two apart, so a read error returns false even though bytes
// already holds what came before it.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes, std::string* problem) {
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) {
        *problem = strerror(errno);
        return false;
    }
    bytes->clear();
    uint8_t block[65536];
    size_t got;
    while ((got = fread(block, 1, sizeof block, file)) > 0) bytes->insert(bytes->end(), block, block + got);
    bool failed = ferror(file) != 0;
    if (failed) *problem = strerror(errno);
    fclose(file);
    return !failed;
}

// Assembles the four bytes lowest first: 01 00 00 00 gives 1 and 00 01 00 00 gives 256. The caller
// must have four readable bytes at the pointer.
uint32_t GetWord(const uint8_t* bytes) {
    return (uint32_t)bytes[0] | ((uint32_t)bytes[1] << 8) | ((uint32_t)bytes[2] << 16) |
           ((uint32_t)bytes[3] << 24);
}

void PutWord(std::vector<uint8_t>* out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out->push_back((uint8_t)(value >> shift));
}
