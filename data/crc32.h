// CRC-32 (reflected polynomial 0xEDB88320): the archive's member checksum, and
// the fixed mixing table of the archive cipher.
#pragma once

#include <cstddef>
#include <cstdint>

// The 256-entry table; built once, never changes.
const uint32_t* Crc32Table();

// Continues a running CRC over more bytes. Start with 0xFFFFFFFF and complement
// the end result, or use Crc32 for a whole block.
uint32_t Crc32Update(uint32_t state, const uint8_t* bytes, size_t count);

// Copies count bytes to target (not overlapping bytes) and continues the CRC
// over them, reading each byte once: what the unpacker does with every piece
// it flushes, whose bytes have by then mostly left the nearer caches.
uint32_t Crc32UpdateCopy(uint32_t state, uint8_t* target, const uint8_t* bytes, size_t count);

// The same with tables only, whatever the processor offers (for tests).
uint32_t Crc32UpdatePortable(uint32_t state, const uint8_t* bytes, size_t count);

// CRC-32 of a whole block, as stored in archive file headers.
uint32_t Crc32(const uint8_t* bytes, size_t count);
