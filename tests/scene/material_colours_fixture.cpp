/*
 * Builds 3DS colour sub-chunks and splices extra bytes into the material blocks of a written file.
 * A chunk is read as a 2-byte little-endian id followed by a 4-byte length at offset 2 that covers
 * the whole chunk, so its children start six bytes in. Extras go at the end of each 0xAFFF block
 * of the first 0x3D3D section, and the enclosing lengths grow to match.
 */
#include "tests/scene/material_colours_fixture.h"

#include <cstring>

#include "tools/writer3ds/chunk_writer.h"

std::vector<uint8_t> ColourSubChunk(uint16_t subChunkId, const std::vector<COLOURCHUNK>& colours) {
    CHUNKWRITER out;
    out.Begin(subChunkId);
    for (const COLOURCHUNK& c : colours) {
        out.Begin(c.id);
        // Byte chunks take the float fields cast to bytes, so 255.0 becomes 255.
        if (c.id == 0x0011 || c.id == 0x0012) {
            const uint8_t rgb[3] = {(uint8_t)c.r, (uint8_t)c.g, (uint8_t)c.b};
            out.Bytes(rgb, 3);
        } else {
            const float rgb[3] = {c.r, c.g, c.b};
            out.Floats(rgb, 3);
        }
        out.End();
    }
    out.End();
    return out.Data();
}

std::vector<uint8_t> DiffuseBytes(uint8_t r, uint8_t g, uint8_t b) {
    return ColourSubChunk(0xA020, {{0x0011, (float)r, (float)g, (float)b}});
}

namespace {
uint32_t U32At(const std::vector<uint8_t>& bytes, size_t at) {
    uint32_t value;
    memcpy(&value, &bytes[at + 2], 4);
    return value;
}

void Grow(std::vector<uint8_t>* bytes, size_t chunk, size_t by) {
    uint32_t length = U32At(*bytes, chunk) + (uint32_t)by;
    memcpy(&(*bytes)[chunk + 2], &length, 4);
}

uint16_t IdAt(const std::vector<uint8_t>& bytes, size_t at) {
    return (uint16_t)(bytes[at] | bytes[at + 1] << 8);
}

// Offsets of the children of the chunk at `parent` with this id.
std::vector<size_t> Children(const std::vector<uint8_t>& bytes, size_t parent, uint16_t id) {
    std::vector<size_t> found;
    size_t end = parent + U32At(bytes, parent);
    // Children are stepped over by their lengths, and the walk stops once fewer than six bytes
    // remain for a header.
    for (size_t at = parent + 6; at + 6 <= end; at += U32At(bytes, at))
        if (IdAt(bytes, at) == id) found.push_back(at);
    return found;
}
}  // namespace

std::vector<uint8_t> AddToMaterialBlocks(const std::vector<uint8_t>& file,
                                         const std::vector<std::vector<uint8_t>>& extra) {
    std::vector<uint8_t> bytes = file;
    std::vector<size_t> editors = Children(bytes, 0, 0x3D3D);
    if (editors.empty()) return bytes;
    std::vector<size_t> blocks = Children(bytes, editors[0], 0xAFFF);
    // From the last block back, so that the offsets of the earlier ones hold.
    for (size_t k = blocks.size(); k-- > 0;) {
        // Blocks beyond extra's size, or with an empty entry, stay unchanged.
        if (k >= extra.size() || extra[k].empty()) continue;
        size_t end = blocks[k] + U32At(bytes, blocks[k]);
        bytes.insert(bytes.begin() + (long)end, extra[k].begin(), extra[k].end());
        // A 40-byte block gaining 12 bytes becomes 52, and the section and main chunk each grow by
        // 12.
        Grow(&bytes, blocks[k], extra[k].size());
        Grow(&bytes, editors[0], extra[k].size());
        Grow(&bytes, 0, extra[k].size());
    }
    return bytes;
}
