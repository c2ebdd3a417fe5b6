// Load3DS: the entry point of the 3DS reader. The file is loaded whole and
// parsed in place; materials, mesh data and keyframer are read in that order.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "data/filebuffer.h"
#include "engine/sysmain.h"
#include "scene/reader3ds.h"

void RefuseFile(const READER3DS& reader, const char* format, ...) {
    char reason[256];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(reason, sizeof reason, format, arguments);
    va_end(arguments);
    char detail[512];
    snprintf(detail, sizeof detail, "%s (%s)", reader.fileName, reason);
    g_Engine->FatalError(ERROR_BAD_3DS_FILE, detail);
}

void CopyName(char* field, const char* name) {
    size_t length = strnlen(name, SCENE_NAME_SIZE - 1);
    memcpy(field, name, length);
    field[length] = '\0';
}

namespace {
// A refused file ends the program; a test or fuzzer hook may instead take the
// refusal back to its caller, and then the file and the part read are released.
struct LOADING {
    FILEBUFFER* file;
    SCENE3DS* scene;
    ~LOADING() {
        FreeFileBuffer(file);
        FreeScene(scene);
    }
    SCENE3DS* Done() {
        SCENE3DS* done = scene;
        scene = nullptr;
        return done;
    }
};
}  // namespace

SCENE3DS* Load3DS(const char* fileName, const char* archiveName) {
    g_Engine->Log("[3DS Reader] Loading: %s", fileName);
    FILEBUFFER* file = g_Engine->LoadFile(fileName, archiveName);
    SCENE3DS* scene = new SCENE3DS();
    LOADING loading{file, scene};
    CopyName(scene->name, fileName);
    READER3DS reader = {fileName, scene, CHUNK()};
    if (!TopChunk(file->data, file->size > 0 ? (uint32_t)file->size : 0, &reader.top))
        RefuseFile(reader, "shorter than a chunk header");
    g_Engine->Log("[3DS Reader] upload materials...");
    ReadMaterials(reader);
    g_Engine->Log("[3DS Reader] upload mesh data...");
    ReadMeshData(reader);
    g_Engine->Log("[3DS Reader] upload keyframers...");
    ReadKeyframer(reader);
    return loading.Done();
}
