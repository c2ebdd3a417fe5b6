// MORPHTRACK: the name of a morph target per key. Evaluation gives the two
// targets around a frame and an eased blend factor between them; it is not a
// spline, and the loop mode is ignored. Keys keep the file's frames.
#include <cstring>

#include "anim/spline.h"
#include "anim/track.h"
#include "anim/trackread.h"
#include "engine/sysmain.h"

namespace {

// A name counts only with its terminator inside the chunk: a key whose name runs
// into the chunk's end is not whole and is not read.
uint32_t NameSize(const uint8_t* value, const uint8_t* end) {
    const void* nul = memchr(value, 0, end - value);
    return nul ? static_cast<uint32_t>(static_cast<const uint8_t*>(nul) - value) + 1 : 0;
}

// What an empty track hands out: a name that matches no object.
const char NO_TARGET[] = "";

}  // namespace

MORPHTRACK::MORPHTRACK(const uint8_t* chunk, uint32_t chunkSize) {
    g_Engine->Log(" Morphing track uploading");
    const uint8_t* end = chunk + chunkSize;
    const uint8_t* read = ReadHeader(chunk, chunkSize, NameSize);
    m_Keys = m_KeyCount ? new MORPHKEY[m_KeyCount]() : nullptr;
    for (uint16_t i = 0; i < m_KeyCount; ++i) {
        KEYSTART start;
        read = ReadKeyStart(read, end, i, false, &start);
        SetKeyStart(&m_Keys[i], start);
        const size_t length = strlen(reinterpret_cast<const char*>(read));
        m_Keys[i].name = new char[length + 1];
        memcpy(m_Keys[i].name, read, length + 1);
        read += length + 1;
    }
    m_LastFrame = m_KeyCount ? m_Keys[m_KeyCount - 1].frame : 0;
    m_Cursor = m_Keys;
    LogKeys();
}

MORPHTRACK::~MORPHTRACK() {
    for (uint16_t i = 0; i < m_KeyCount; ++i) delete[] m_Keys[i].name;
    delete[] m_Keys;
}

void MORPHTRACK::LogKeys() {
    g_Engine->Log(" MORPH KEYS: %i  first frame: %i  last frame %i", m_KeyCount,
                  static_cast<int>(m_FirstFrame), static_cast<int>(m_LastFrame));
    for (uint16_t i = 0; i < m_KeyCount; ++i) {
        const MORPHKEY& key = m_Keys[i];
        g_Engine->Log("  Key[%3i]:  Frame=%3i Object name; %20s", i, static_cast<int>(key.frame),
                      key.name);
        LogSplineParams(key.tension, key.continuity, key.bias);
    }
}

void MORPHTRACK::Evaluate(float frame, MORPHVALUE* out) {
    if (m_KeyCount == 0) {
        *out = {NO_TARGET, NO_TARGET, 0};
        return;
    }
    const char* first = m_Keys[0].name;
    const char* last = m_Keys[m_KeyCount - 1].name;
    uint16_t i = 0;
    float u = 0;
    switch (FindSegment(m_Keys, m_KeyCount, frame, &i, &u)) {
        case BEFORE_FIRST:
            *out = {first, first, 0};
            return;
        case AFTER_LAST:
            *out = {last, last, 0};
            return;
        case INSIDE:
            *out = {m_Keys[i].name, m_Keys[i + 1].name, u};
            return;
    }
}
