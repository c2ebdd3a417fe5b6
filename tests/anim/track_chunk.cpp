/*
 * Builds track chunks by appending little-endian fields to a byte vector, and prepares the engine
 * for track tests. Each builder method returns the builder, so calls chain. Bytes() copies the
 * vector and writes the total size into the header's length field, so the builder can keep growing
 * afterwards. LogCapture points the engine's log at a per-process temporary file and removes that
 * file before and after.
 */
#include "track_chunk.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/sysmain.h"

TrackChunk::TrackChunk(uint16_t flags, uint32_t keyCount, uint16_t id) {
    // The 20-byte header is the id, a length placeholder at offset 2, the flags, two zero words,
    // then the key count, which need not match the keys appended.
    U16(id).U32(0).U16(flags).U32(0).U32(0).U32(keyCount);
}

TrackChunk& TrackChunk::U16(uint16_t value) {
    m_Bytes.push_back(value & 0xFF);
    m_Bytes.push_back(value >> 8);
    return *this;
}

TrackChunk& TrackChunk::U32(uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) m_Bytes.push_back((value >> shift) & 0xFF);
    return *this;
}

TrackChunk& TrackChunk::Float(float value) {
    uint32_t bits;
    memcpy(&bits, &value, sizeof bits);
    return U32(bits);
}

TrackChunk& TrackChunk::Name(const char* name) {
    m_Bytes.insert(m_Bytes.end(), name, name + strlen(name) + 1);
    return *this;
}

TrackChunk& TrackChunk::Key(uint32_t frame, uint16_t splineFlags,
                            std::initializer_list<float> params) {
    U32(frame).U16(splineFlags);
    for (float param : params) Float(param);
    return *this;
}

std::vector<uint8_t> TrackChunk::Bytes() const {
    std::vector<uint8_t> bytes = m_Bytes;
    const uint32_t length = static_cast<uint32_t>(bytes.size());
    // The length counts the header as well, so a chunk with no keys says 20.
    for (int i = 0; i < 4; ++i) bytes[2 + i] = (length >> (8 * i)) & 0xFF;
    return bytes;
}

void UseNullEngine() {
    if (!g_Engine) CreateDevice(DEVICE_NULL);
}

LogCapture::LogCapture() {
    UseNullEngine();
    m_Path = std::string(testing::TempDir()) + "anim_log_" + std::to_string(getpid());
    // Removing any earlier file first leaves Text() with only the lines written during this
    // capture.
    remove(m_Path.c_str());
    snprintf(g_Engine->m_LogPath, sizeof g_Engine->m_LogPath, "%s", m_Path.c_str());
    g_Engine->m_LogEnabled = true;
}

LogCapture::~LogCapture() {
    g_Engine->m_LogEnabled = false;
    remove(m_Path.c_str());
}

std::string LogCapture::Text() const {
    std::ifstream in(m_Path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
