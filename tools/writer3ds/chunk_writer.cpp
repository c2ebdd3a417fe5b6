// CHUNKWRITER: little-endian fields and chunk lengths filled in on End.
#include "tools/writer3ds/chunk_writer.h"

#include <cstdio>
#include <cstring>

// Remembers where the chunk's id goes, so that End can find the length field two bytes after it.
// The zero written here holds the place of that field.
void CHUNKWRITER::Begin(uint16_t id) {
    m_Open.push_back(m_Bytes.size());
    U16(id);
    U32(0);  // the length, filled in by End
}

// An End with no chunk open does nothing. Chunks close in the reverse order of their Begins. The
// length counts from the id, header included, so an empty chunk is 6 and one with 4 bytes of
// payload is 10.
void CHUNKWRITER::End() {
    if (m_Open.empty()) return;
    size_t start = m_Open.back();
    m_Open.pop_back();
    uint32_t length = (uint32_t)(m_Bytes.size() - start);
    // The length is patched in little-endian, lowest byte first: 10 becomes 0A 00 00 00.
    for (int i = 0; i < 4; ++i) m_Bytes[start + 2 + i] = (uint8_t)(length >> (8 * i));
}

void CHUNKWRITER::U16(uint16_t value) {
    m_Bytes.push_back((uint8_t)value);
    m_Bytes.push_back((uint8_t)(value >> 8));
}

void CHUNKWRITER::U32(uint32_t value) {
    for (int i = 0; i < 4; ++i) m_Bytes.push_back((uint8_t)(value >> (8 * i)));
}

// The float's bit pattern goes out as a little-endian 32-bit word.
void CHUNKWRITER::Float(float value) {
    uint32_t bits;
    memcpy(&bits, &value, sizeof bits);
    U32(bits);
}

void CHUNKWRITER::Floats(const float* values, size_t count) {
    for (size_t i = 0; i < count; ++i) Float(values[i]);
}

// Size plus one, so that the terminating NUL is written too.
void CHUNKWRITER::Text(const std::string& text) {
    Bytes(text.c_str(), text.size() + 1);
}

void CHUNKWRITER::Bytes(const void* data, size_t size) {
    const uint8_t* bytes = (const uint8_t*)data;
    m_Bytes.insert(m_Bytes.end(), bytes, bytes + size);
}

void CHUNKWRITER::RawHeader(uint16_t id, uint32_t length) {
    U16(id);
    U32(length);
}

bool SaveBytes(const char* path, const std::vector<uint8_t>& bytes) {
    FILE* file = fopen(path, "wb");
    if (!file) return false;
    // An empty vector counts as written whole. The fclose result is checked as well, because
    // buffered data may fail to reach the file only when it closes.
    bool whole = bytes.empty() || fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return fclose(file) == 0 && whole;
}
