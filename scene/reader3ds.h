// Shared by the parts of the 3DS reader: the state of one Load3DS call, and the
// refusal of a file the scene model cannot hold.
#pragma once

#include <cstdint>

#include "scene/chunk.h"
#include "scene/scene.h"

// A refused file ends the program with the loader's error (4097, "Can't open
// file:") and a detail that names the file and says why.
enum { ERROR_BAD_3DS_FILE = 4097 };

struct READER3DS {
    const char* fileName;
    SCENE3DS* scene;
    CHUNK top;
};

[[noreturn]] void RefuseFile(const READER3DS& reader, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

// Copies a name into a name field, cut to 63 characters.
void CopyName(char* field, const char* name);

// Reading steps of Load3DS, in order.
void ReadMaterials(READER3DS& reader);
void ReadMeshData(READER3DS& reader);
void ReadKeyframer(READER3DS& reader);
