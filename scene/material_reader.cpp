// The materials of a 3DS file: entry 0 is the built-in default, then one entry
// per material block (0xAFFF) of the editor section, in file order.
#include <cstdlib>
#include <cstring>

#include "engine/sysmain.h"
#include "scene/reader3ds.h"

namespace {
const uint16_t kEditor = 0x3D3D;
const uint16_t kMaterialBlock = 0xAFFF;
const uint16_t kMaterialName = 0xA000;
const uint16_t kTwoSided = 0xA081;
const uint16_t kWire = 0xA085;
const uint16_t kTextureMapBlock = 0xA200;
const uint16_t kMapFileName = 0xA300;

// A heap copy of the text at offset 6 of the chunk, whole (it is a file name,
// not a name field).
char* CopyText(const CHUNK& chunk) {
    uint32_t length = TextLength(chunk, 6);
    char* text = (char*)malloc(length + 1);
    if (length) memcpy(text, chunk.data + 6, length);
    text[length] = '\0';
    return text;
}

void ReadTextureMap(const CHUNK& block, MATERIAL* material) {
    CHUNKWALK walk(block, 6);
    CHUNK child;
    while (walk.Next(&child)) {
        if (child.id != kMapFileName) continue;
        free(material->textureMap);  // the last map name wins
        material->textureMap = CopyText(child);
    }
}

void ReadMaterialBlock(const CHUNK& block, MATERIAL* material) {
    CHUNKWALK walk(block, 6);
    CHUNK child;
    while (walk.Next(&child)) {
        switch (child.id) {
            case kMaterialName:
                ReadName(child, 6, material->name, SCENE_NAME_SIZE);
                break;
            case kTwoSided:
                material->twoSided = 1;
                break;
            case kWire:
                material->wire = 1;
                break;
            case kTextureMapBlock:
                ReadTextureMap(child, material);
                break;
            default:
                break;
        }
    }
}

void LogMaterial(const MATERIAL& material) {
    g_Engine->Log("              Material name: %s", material.name);
    g_Engine->Log("                      Wired: %i", material.wire);
    g_Engine->Log("                   TwoSided: %i", material.twoSided);
}

uint32_t CountMaterialBlocks(const CHUNK& editor) {
    uint32_t count = 0;
    CHUNKWALK walk(editor, 6);
    CHUNK child;
    while (walk.Next(&child))
        if (child.id == kMaterialBlock) ++count;
    return count;
}
}  // namespace

void ReadMaterials(READER3DS& reader) {
    SCENE3DS* scene = reader.scene;
    CHUNK editor;
    bool hasEditor = FindChunk(reader.top, kEditor, 0, &editor);
    uint32_t blocks = hasEditor ? CountMaterialBlocks(editor) : 0;
    // The model holds at most 255 material blocks; more is refused rather than
    // silently dropping the ones past the limit.
    if (blocks > MAX_MATERIAL_BLOCKS)
        RefuseFile(reader, "%u material blocks, at most %d are supported", blocks,
                   MAX_MATERIAL_BLOCKS);
    scene->materialCount = blocks + 1;
    scene->materials = new MATERIAL[scene->materialCount]();
    strcpy(scene->materials[0].name, "default");
    if (!hasEditor) return;
    uint32_t next = 1;
    CHUNKWALK walk(editor, 6);
    CHUNK child;
    while (walk.Next(&child)) {
        if (child.id != kMaterialBlock) continue;
        MATERIAL* material = &scene->materials[next++];
        ReadMaterialBlock(child, material);
        LogMaterial(*material);
    }
}
