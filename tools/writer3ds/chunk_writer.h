// CHUNKWRITER: builds 3DS chunks in memory. Begin opens a chunk, End closes it
// and fills in its length; fields are written little-endian. Tests also use it
// to build deliberately malformed files (RawHeader writes any length).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CHUNKWRITER {
public:
    void Begin(uint16_t id);
    void End();
    void U16(uint16_t value);
    void I16(int16_t value) { U16((uint16_t)value); }
    void U32(uint32_t value);
    void Float(float value);
    void Floats(const float* values, size_t count);
    // The text and its NUL.
    void Text(const std::string& text);
    void Bytes(const void* data, size_t size);
    // A chunk header whose length is given, not computed; nothing is left open.
    void RawHeader(uint16_t id, uint32_t length);

    const std::vector<uint8_t>& Data() const { return m_Bytes; }
    std::vector<uint8_t>& Data() { return m_Bytes; }

private:
    std::vector<uint8_t> m_Bytes;
    std::vector<size_t> m_Open;  // start offsets of the open chunks
};

// Writes bytes to a file; false when it cannot be written whole.
bool SaveBytes(const char* path, const std::vector<uint8_t>& bytes);
