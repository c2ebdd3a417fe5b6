// What scene-info and the viewer read beside the engine's records: whether a
// file is whole (and where a cut or damaged one breaks), and the colours of its
// materials.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "tests/scene/material_colours_fixture.h"
#include "tests/scene/scene_fixture.h"
#include "tools/scene_info/scene_file.h"

namespace {

// One mesh "Box01" with a material, and a keyframer node with a position track.
std::vector<uint8_t> SmallScene() {
    // The segment end of 10 matches the last position key, and the face group ties the one face to
    // the one material, so each chunk the cut tests name is written.
    W3DSSCENE d;
    d.materials = {{"Paint"}};
    W3DSMESH box = TriangleMesh("Box01");
    box.groups = {{"Paint", {0}}};
    d.meshes = {box};
    W3DSNODE node = Node(W3DS_OBJECT_NODE, "Box01");
    node.position.keys = {W3DSVECTORKEY(0, 1, 2, 3), W3DSVECTORKEY(10, 4, 5, 6)};
    d.nodes = {node};
    d.hasSegment = true;
    d.segmentEnd = 10;
    return Write3DS(d);
}

// Returns the offset of the first match, or npos. Callers search for a name with its closing NUL
// byte and take the first match as the object block's name.
size_t Find(const std::vector<uint8_t>& bytes, const std::string& text) {
    auto at = std::search(bytes.begin(), bytes.end(), text.begin(), text.end());
    return at == bytes.end() ? std::string::npos : (size_t)(at - bytes.begin());
}

FILECHECK Check(const std::vector<uint8_t>& bytes) { return CheckSceneFile(bytes.data(), bytes.size()); }

TEST(SceneFileCheck, EveryCutIsFoundAndTheWholeFilePasses) {
    std::vector<uint8_t> bytes = SmallScene();
    EXPECT_EQ(Check(bytes).shape, FILE_WHOLE) << Check(bytes).problem;
    // Every proper prefix, from 0 bytes up to one byte short of the file, must be reported as cut,
    // never as whole or damaged.
    for (size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        FILECHECK check = CheckSceneFile(bytes.data(), length);
        // Below 6 bytes not even one chunk header fits (a 2-byte id and a 4-byte length). So a
        // 5-byte prefix is too short, while a 6-byte one is already incomplete, at byte 6.
        if (length < 6) {
            EXPECT_EQ(check.shape, FILE_TOO_SHORT);
            continue;
        }
        EXPECT_EQ(check.shape, FILE_INCOMPLETE);
        EXPECT_NE(check.problem.find(" at byte " + std::to_string(length) + ": the scene is incomplete"),
                  std::string::npos)
            << check.problem;
    }
}

TEST(SceneFileCheck, ACutIsNamedByTheChunkItFallsInAndItsOwner) {
    std::vector<uint8_t> bytes = SmallScene();
    size_t name = Find(bytes, std::string("Box01") + '\0');  // inside the object block
    // The name Box01 and its NUL take 6 bytes, so the mesh chunk header starts right after them.
    // Its own 6-byte header then puts the first sub-chunk, the vertex list, at mesh + 6.
    size_t mesh = name + 6, vertices = mesh + 6;
    ASSERT_NE(name, std::string::npos);
    struct Case {
        size_t cut;
        const char* says;
    };
    // A cut inside a name reports what was read, Bo after two bytes. A cut inside a 6-byte header
    // is blamed on the enclosing chunk, so mesh + 3 names the object block and vertices + 3 the
    // mesh chunk. Byte 10 lies in the header after the main chunk's own.
    const Case cases[] = {
        {name + 2, "ends inside the object block of Bo at byte"},
        {mesh + 3, "ends inside the object block of Box01 at byte"},
        {vertices + 3, "ends inside the mesh chunk of Box01 at byte"},
        {vertices + 20, "ends inside the vertex list of Box01 at byte"},
        {bytes.size() - 3, "ends inside the position track of Box01 at byte"},
        {10, "ends inside the main chunk at byte 10"},
    };
    for (const Case& c : cases) {
        FILECHECK check = CheckSceneFile(bytes.data(), c.cut);
        EXPECT_EQ(check.shape, FILE_INCOMPLETE);
        EXPECT_NE(check.problem.find(c.says), std::string::npos) << c.cut << ": " << check.problem;
    }
}

// Overwrites the 4-byte length field that follows a chunk's 2-byte id, in host byte order.
// LengthAt reads the same field.
void SetLength(std::vector<uint8_t>* bytes, size_t chunk, uint32_t length) {
    memcpy(&(*bytes)[chunk + 2], &length, 4);
}

uint32_t LengthAt(const std::vector<uint8_t>& bytes, size_t chunk) {
    uint32_t length;
    memcpy(&length, &bytes[chunk + 2], 4);
    return length;
}

TEST(SceneFileCheck, DamagedChunksAndForeignFilesAreTold) {
    std::vector<uint8_t> bytes = SmallScene();
    size_t mesh = Find(bytes, std::string("Box01") + '\0') + 6, vertices = mesh + 6;
    std::vector<uint8_t> overrun = bytes, tiny = bytes, foreign = bytes;
    // overrun claims 4000 bytes for the vertex list, far past its mesh chunk's end. tiny claims 2,
    // fewer than the 6-byte header.
    SetLength(&overrun, vertices, 4000);
    SetLength(&tiny, vertices, 2);
    foreign[0] = 0xC2, foreign[1] = 0x3D;  // a project file's root, not a scene's
    // How far the list's claimed end passes the mesh chunk's end. With the mesh at 40, 100 bytes
    // long, and the list at 46, the list would end at 4046, 3906 bytes past 140.
    std::string past = std::to_string(vertices + 4000 - (mesh + LengthAt(bytes, mesh)));
    struct Case {
        const char* what;
        const std::vector<uint8_t>& bytes;
        FILESHAPE shape;
        std::string problem;
    };
    const Case cases[] = {
        {"a chunk longer than its parent", overrun, FILE_DAMAGED,
         "the vertex list of Box01 at byte " + std::to_string(vertices) + " runs " + past +
             " bytes past the end of the mesh chunk of Box01: the scene is damaged"},
        {"a chunk shorter than its header", tiny, FILE_DAMAGED,
         "the vertex list of Box01 at byte " + std::to_string(vertices) +
             " claims a length of 2 bytes, less than its header: nothing after it in the mesh "
             "chunk of Box01 is read"},
        {"another root chunk", foreign, FILE_NOT_3DS,
         "is not a 3DS file: it starts with the bytes C2 3D, not with the main chunk (4D 4D)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FILECHECK check = Check(c.bytes);
        EXPECT_EQ(check.shape, c.shape);
        EXPECT_EQ(check.problem, c.problem);
    }
}

// ---- material colours ---------------------------------------------------------------

struct ColourCase {
    const char* what;
    std::vector<COLOURCHUNK> chunks;  // inside the diffuse sub-chunk
    bool found;
    float r, g, b;
};

TEST(MaterialColours, EachColourFormIsReadInFileOrder) {
    // The ids are as the cases name them: 0x0011 three bytes, 0x0010 three floats, 0x0012 and
    // 0x0013 gamma-corrected forms. Where two forms are given, the first in the file wins, and
    // floats are held to 0..1 with NaN read as 0.
    const ColourCase cases[] = {
        {"three bytes", {{0x0011, 255, 128, 0}}, true, 1, 128 / 255.0f, 0},
        {"three floats", {{0x0010, 0.25f, 0.5f, 1}}, true, 0.25f, 0.5f, 1},
        {"bytes, then their gamma-corrected form", {{0x0011, 10, 20, 30}, {0x0012, 200, 200, 200}}, true,
         10 / 255.0f, 20 / 255.0f, 30 / 255.0f},
        {"the gamma-corrected form alone", {{0x0013, 0.5f, 0.5f, 0.5f}}, true, 0.5f, 0.5f, 0.5f},
        {"floats out of range are held to 0..1", {{0x0010, -1, 2, NAN}}, true, 0, 1, 0},
        {"an empty colour sub-chunk", {}, false, 0, 0, 0},
    };
    W3DSSCENE d;
    std::vector<std::vector<uint8_t>> extra;
    for (const ColourCase& c : cases) {
        // Material i gets extra[i] as its diffuse sub-chunk (0xA020), so the cases and the read
        // colours line up by index.
        d.materials.push_back(W3DSMATERIAL(c.what));
        extra.push_back(ColourSubChunk(0xA020, c.chunks));
    }
    // This last material gets no entry in extra, so it shows that a block without colour chunks
    // reports none.
    d.materials.push_back(W3DSMATERIAL("no colours at all"));
    std::vector<uint8_t> bytes = AddToMaterialBlocks(Write3DS(d), extra);
    ASSERT_EQ(Check(bytes).shape, FILE_WHOLE) << Check(bytes).problem;
    std::vector<MATERIALCOLOURS> colours = ReadMaterialColours(bytes.data(), bytes.size());
    ASSERT_EQ(colours.size(), std::size(cases) + 1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const ColourCase& c = cases[i];
        SCOPED_TRACE(c.what);
        EXPECT_EQ(colours[i].hasDiffuse, c.found);
        EXPECT_FALSE(colours[i].hasAmbient);
        if (!c.found) continue;
        EXPECT_NEAR(colours[i].diffuse.r, c.r, 1e-6);
        EXPECT_NEAR(colours[i].diffuse.g, c.g, 1e-6);
        EXPECT_NEAR(colours[i].diffuse.b, c.b, 1e-6);
    }
    EXPECT_FALSE(colours.back().hasDiffuse);
}

TEST(MaterialColours, AmbientDiffuseAndSpecularLineUpWithTheEnginesMaterials) {
    W3DSSCENE d;
    d.materials = {{"First"}, {"Second"}};
    std::vector<uint8_t> second = ColourSubChunk(0xA010, {{0x0011, 1, 2, 3}});
    std::vector<uint8_t> diffuse = DiffuseBytes(4, 5, 6), specular = ColourSubChunk(0xA030, {{0x0011, 7, 8, 9}});
    second.insert(second.end(), diffuse.begin(), diffuse.end());
    second.insert(second.end(), specular.begin(), specular.end());
    std::vector<uint8_t> bytes = AddToMaterialBlocks(Write3DS(d), {{}, second});
    std::vector<MATERIALCOLOURS> colours = ReadMaterialColours(bytes.data(), bytes.size());
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_FALSE(colours[0].hasAmbient || colours[0].hasDiffuse || colours[0].hasSpecular);
    ASSERT_TRUE(colours[1].hasAmbient && colours[1].hasDiffuse && colours[1].hasSpecular);
    // One component of each colour shows which sub-chunk fed it: 3 from ambient, 5 from diffuse
    // and 7 from specular.
    EXPECT_EQ(ColourByte(colours[1].ambient.b), 3);
    EXPECT_EQ(ColourByte(colours[1].diffuse.g), 5);
    EXPECT_EQ(ColourByte(colours[1].specular.r), 7);
    // The engine reads the same file as before: the colours are no concern of its.
    SCENE3DS* scene = LoadBytes(bytes);
    // The engine's list holds one material more than the file's two, so the file's second material
    // sits at index 2.
    EXPECT_EQ(scene->materialCount, 3u);
    EXPECT_STREQ(scene->materials[2].name, "Second");
    FreeScene(scene);
}

TEST(MaterialColours, ColoursOfACutFileAreReadAsFarAsItGoes) {
    W3DSSCENE d;
    d.materials = {{"Whole"}, {"Cut"}};
    std::vector<uint8_t> bytes = AddToMaterialBlocks(Write3DS(d), {DiffuseBytes(9, 9, 9), DiffuseBytes(1, 1, 1)});
    // Each prefix from empty to whole is read. A cut may drop materials or colours, but it never
    // gives more than two entries or a different first diffuse.
    for (size_t length = 0; length <= bytes.size(); ++length) {
        std::vector<MATERIALCOLOURS> colours = ReadMaterialColours(bytes.data(), length);
        ASSERT_LE(colours.size(), 2u);
        if (!colours.empty() && colours[0].hasDiffuse) {
            EXPECT_EQ(ColourByte(colours[0].diffuse.r), 9);
        }
    }
    EXPECT_EQ(ReadMaterialColours(bytes.data(), bytes.size()).size(), 2u);
}

}  // namespace
