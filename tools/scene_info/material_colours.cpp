// The colours of a 3DS file's materials, read with the engine's bounded chunk
// walker and in the engine's order of material blocks, so that entry k lines up
// with the engine's material k + 1.
#include <cerrno>
#include <cmath>
#include <cstdio>

#include "scene/chunk.h"
#include "tools/scene_info/scene_file.h"

namespace {
const uint16_t kEditor = 0x3D3D;
const uint16_t kMaterialBlock = 0xAFFF;
const uint16_t kAmbient = 0xA010;
const uint16_t kDiffuse = 0xA020;
const uint16_t kSpecular = 0xA030;
const uint16_t kColourFloats = 0x0010;
const uint16_t kColourBytes = 0x0011;
const uint16_t kGammaBytes = 0x0012;
const uint16_t kGammaFloats = 0x0013;

// Clamps a component to 0..1: 1.7 becomes 1 and -0.2 becomes 0. NaN also becomes 0, because the
// comparison with 0 is false for it.
float Unit(float value) {
    if (!(value > 0)) return 0;  // NaN too
    return value < 1 ? value : 1;
}

// The byte forms need 9 bytes, a 6-byte header plus three components at data[6..8]: a stored 128
// gives 128/255 ≈ 0.502. The float forms are read from offset 6 and clamped with Unit.
bool ReadColourChunk(const CHUNK& chunk, COLOUR* colour) {
    if (chunk.id == kColourBytes || chunk.id == kGammaBytes) {
        if (chunk.size < 9) return false;
        colour->r = chunk.data[6] / 255.0f;
        colour->g = chunk.data[7] / 255.0f;
        colour->b = chunk.data[8] / 255.0f;
        return true;
    }
    float rgb[3];
    if (!ReadFloats(chunk, 6, rgb, 3)) return false;
    *colour = {Unit(rgb[0]), Unit(rgb[1]), Unit(rgb[2])};
    return true;
}

// The plain colour first; the gamma-corrected one only when there is no other.
bool ReadColourOf(const CHUNK& holder, COLOUR* colour) {
    // A successful plain chunk ends the search at once, even if it comes after a gamma chunk. A
    // failed plain read lets the walk go on. Only the first gamma chunk that reads is kept, and
    // only as a fallback.
    bool found = false;
    CHUNKWALK walk(holder, 6);
    CHUNK child;
    while (walk.Next(&child)) {
        bool plain = child.id == kColourBytes || child.id == kColourFloats;
        bool gamma = child.id == kGammaBytes || child.id == kGammaFloats;
        if (plain && ReadColourChunk(child, colour)) return true;
        if (gamma && !found) found = ReadColourChunk(child, colour);
    }
    return found;
}

// A kind is read again from a later sub-chunk only while its has-flag is still false, so a first
// sub-chunk that held no readable colour does not block the next one.
MATERIALCOLOURS ReadBlock(const CHUNK& block) {
    MATERIALCOLOURS colours;
    CHUNKWALK walk(block, 6);
    CHUNK child;
    while (walk.Next(&child)) {
        if (child.id == kAmbient && !colours.hasAmbient)
            colours.hasAmbient = ReadColourOf(child, &colours.ambient);
        else if (child.id == kDiffuse && !colours.hasDiffuse)
            colours.hasDiffuse = ReadColourOf(child, &colours.diffuse);
        else if (child.id == kSpecular && !colours.hasSpecular)
            colours.hasSpecular = ReadColourOf(child, &colours.specular);
    }
    return colours;
}
}  // namespace

std::vector<MATERIALCOLOURS> ReadMaterialColours(const uint8_t* file, size_t size) {
    std::vector<MATERIALCOLOURS> materials;
    CHUNK top, editor;
    // The chunk walker takes a 32-bit size, so a larger buffer is walked only up to UINT32_MAX
    // bytes.
    uint32_t bytes = size > UINT32_MAX ? UINT32_MAX : (uint32_t)size;
    // A file without a top chunk or an editor chunk yields no entries, and every material then
    // prints without colours.
    if (!TopChunk(file, bytes, &top) || !FindChunk(top, kEditor, 0, &editor)) return materials;
    CHUNKWALK walk(editor, 6);
    CHUNK child;
    while (walk.Next(&child))
        if (child.id == kMaterialBlock) materials.push_back(ReadBlock(child));
    return materials;
}

// 0.5 gives 127.5, which lround rounds away from zero to 128.
int ColourByte(float component) { return (int)std::lround(Unit(component) * 255.0f); }

bool ReadWholeFile(const char* path, std::vector<uint8_t>* bytes) {
    FILE* file = fopen(path, "rb");
    if (!file) return false;
    bytes->clear();
    uint8_t block[65536];
    size_t got;
    while ((got = fread(block, 1, sizeof block, file)) > 0) bytes->insert(bytes->end(), block, block + got);
    bool failed = ferror(file) != 0;
    // errno is saved before fclose can change it. EIO stands in when a read failed without setting
    // errno.
    int error = errno;
    fclose(file);
    if (failed) errno = error ? error : EIO;
    return !failed;
}
