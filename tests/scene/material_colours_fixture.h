// Material colours for scenes made by the 3DS writer, which writes none: colour
// chunks are built here and spliced into the material blocks of a written file.
#pragma once

#include <cstdint>
#include <vector>

// A colour sub-chunk (0xA010 ambient, 0xA020 diffuse, 0xA030 specular) holding
// one colour chunk: 0x0011 / 0x0012 with three bytes, 0x0010 / 0x0013 with three
// floats. Several colour chunks may follow one another inside the sub-chunk.
struct COLOURCHUNK {
    uint16_t id;
    float r, g, b;  // bytes are given as 0..255, floats as they are written
};
std::vector<uint8_t> ColourSubChunk(uint16_t subChunkId, const std::vector<COLOURCHUNK>& colours);

// The file with extra[k] appended inside its k-th material block (file order);
// the lengths of the block, the editor section and the main chunk grow with it.
std::vector<uint8_t> AddToMaterialBlocks(const std::vector<uint8_t>& file,
                                         const std::vector<std::vector<uint8_t>>& extra);

// A material block's diffuse colour in three bytes, the most common form.
std::vector<uint8_t> DiffuseBytes(uint8_t r, uint8_t g, uint8_t b);
