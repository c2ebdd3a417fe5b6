// What the tools read from a 3DS file beyond the engine's scene records: the
// colours of its materials, and whether its chunks are whole. The engine keeps
// neither (it draws no material colours and reads what a cut file still holds),
// but people checking a file want both.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// ---- material colours ----------------------------------------------------------

struct COLOUR {
    float r = 0, g = 0, b = 0;  // 0 to 1
};

struct MATERIALCOLOURS {
    bool hasAmbient = false, hasDiffuse = false, hasSpecular = false;
    COLOUR ambient, diffuse, specular;
};

// The ambient (0xA010), diffuse (0xA020) and specular (0xA030) colours of every
// material block of the file's editor section, in file order: entry k belongs to
// the engine's material k + 1 (its entry 0 is the built-in default). Each colour
// is the first plain colour chunk inside its sub-chunk: 0x0011 (three bytes) or
// 0x0010 (three floats); a gamma-corrected 0x0012 or 0x0013 is taken only when
// the sub-chunk holds nothing else. Floats are held to 0..1.
std::vector<MATERIALCOLOURS> ReadMaterialColours(const uint8_t* file, size_t size);

// A colour as 0..255 whole numbers, the unit the files mostly store.
int ColourByte(float component);

// ---- the file's shape ------------------------------------------------------------

enum FILESHAPE {
    FILE_WHOLE,       // every chunk lies inside its parent and the file
    FILE_TOO_SHORT,   // not even one chunk header
    FILE_NOT_3DS,     // the first chunk is not the main chunk 0x4D4D
    FILE_INCOMPLETE,  // the file ends inside a chunk
    FILE_DAMAGED,     // a chunk runs past its parent, or claims less than a header
};

struct FILECHECK {
    FILESHAPE shape = FILE_WHOLE;
    // What is wrong, for a message that starts with the file's name:
    // "ends inside the mesh chunk of Box01 at byte 5120: the scene is incomplete".
    std::string problem;
};

// Walks the file's chunk tree (the chunks that hold children, as the engine's
// reader walks them) and reports the first problem: for a cut file, the
// innermost chunk the end falls into, named by its kind and its owner.
FILECHECK CheckSceneFile(const uint8_t* file, size_t size);

// Reads a whole file; false (with errno set) when it cannot be read.
bool ReadWholeFile(const char* path, std::vector<uint8_t>* bytes);
