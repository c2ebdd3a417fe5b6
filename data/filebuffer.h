// A whole file in memory: what LoadFile returns and every loader reads.
#pragma once

#include <cstdint>

struct FILEBUFFER {
    uint8_t* data = nullptr;  // malloc block, released by the receiver with free
    int32_t size = 0;         // bytes in data
    int32_t position = 0;     // read position for sequential readers
};

// Releases a FILEBUFFER made by LoadFile: its data block and the record.
void FreeFileBuffer(FILEBUFFER* file);
