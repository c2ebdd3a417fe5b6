// Test helpers for the track classes: a builder of small track chunks, a way to
// hand a chunk to a track through a heap block of its exact size (so the
// sanitizer sees any read past it, and any use of it after construction), and
// a capture of the engine's log.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "anim/track.h"

// Spline flag bits of a key.
enum : uint16_t {
    TENSION = 1,
    CONTINUITY = 2,
    BIAS = 4,
    EASE_TO = 8,
    EASE_FROM = 16,
};

class TrackChunk {
public:
    // The 20-byte header of a track chunk; the length is filled in by Bytes().
    TrackChunk(uint16_t flags, uint32_t keyCount, uint16_t id = 0xB020);

    TrackChunk& U16(uint16_t value);
    TrackChunk& U32(uint32_t value);
    TrackChunk& Float(float value);
    TrackChunk& Name(const char* name);  // with its terminator
    // A key's frame, spline flags and the floats the flags announce, in bit order.
    TrackChunk& Key(uint32_t frame, uint16_t splineFlags = 0,
                    std::initializer_list<float> params = {});

    TrackChunk& FloatKey(uint32_t frame, float value) { return Key(frame).Float(value); }
    TrackChunk& PosKey(uint32_t frame, float x, float y, float z) {
        return Key(frame).Float(x).Float(y).Float(z);
    }
    TrackChunk& RotKey(uint32_t frame, float angle, float x, float y, float z) {
        return Key(frame).Float(angle).Float(x).Float(y).Float(z);
    }
    TrackChunk& MorphKey(uint32_t frame, const char* name) { return Key(frame).Name(name); }

    std::vector<uint8_t> Bytes() const;

private:
    std::vector<uint8_t> m_Bytes;
};

// Makes the null engine that the tracks log through, once per program.
void UseNullEngine();

// Constructs a track from a copy of `bytes` in a block of exactly that size,
// released as soon as the constructor returns.
template <typename TRACKTYPE>
std::unique_ptr<TRACKTYPE> MakeTrack(const std::vector<uint8_t>& bytes) {
    UseNullEngine();
    std::unique_ptr<uint8_t[]> block(new uint8_t[bytes.size()]);
    if (!bytes.empty()) memcpy(block.get(), bytes.data(), bytes.size());
    return std::unique_ptr<TRACKTYPE>(
        new TRACKTYPE(block.get(), static_cast<uint32_t>(bytes.size())));
}

template <typename TRACKTYPE>
std::unique_ptr<TRACKTYPE> MakeTrack(const TrackChunk& chunk) {
    return MakeTrack<TRACKTYPE>(chunk.Bytes());
}

// Switches the engine's log on into a temporary file for the capture's life.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    std::string Text() const;

private:
    std::string m_Path;
};
