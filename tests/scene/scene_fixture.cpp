/*
 * Supplies the scene tests with a null-device engine created once, and with 3DS bytes saved to
 * uniquely named temporary files and loaded back through Load3DS. It also redirects the engine log
 * into a temporary file. LoadBytes and LOGCAPTURE call UseNullEngine themselves, so g_Engine
 * exists before they use it. Each temporary scene file is deleted as soon as Load3DS returns.
 */
#include "tests/scene/scene_fixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/sysmain.h"
#include "tools/writer3ds/chunk_writer.h"

void UseNullEngine() {
    static bool made = false;
    if (made) return;
    CreateDevice(DEVICE_NULL);
    made = true;
}

namespace {
std::string TempPath(const char* suffix) {
    // The process id keeps test programs run side by side apart, and the counter keeps calls
    // within one process apart.
    static int counter = 0;
    return testing::TempDir() + "quillon_scene_test_" + std::to_string(getpid()) + "_" +
           std::to_string(counter++) + suffix;
}
}  // namespace

std::string WriteTempFile(const std::vector<uint8_t>& bytes) {
    std::string path = TempPath(".3ds");
    EXPECT_TRUE(SaveBytes(path.c_str(), bytes)) << path;
    return path;
}

namespace {
// Removes the file also when loading ends in a (test-caught) fatal error.
struct REMOVEDLATER {
    std::string path;
    ~REMOVEDLATER() { remove(path.c_str()); }
};
}  // namespace

SCENE3DS* LoadBytes(const std::vector<uint8_t>& bytes) {
    UseNullEngine();
    // The holder's destructor deletes the file when LoadBytes returns, after Load3DS has read it.
    REMOVEDLATER file = {WriteTempFile(bytes)};
    return Load3DS(file.path.c_str(), nullptr);
}

SCENE3DS* LoadScene(const W3DSSCENE& scene) { return LoadBytes(Write3DS(scene)); }

SCENE3DS* LoadPrepared(const W3DSSCENE& description) {
    SCENE3DS* scene = LoadScene(description);
    PrepareScene(scene, DEVICE_NULL);
    return scene;
}

LOGCAPTURE::LOGCAPTURE() : m_Path(TempPath(".log")) {
    UseNullEngine();
    snprintf(g_Engine->m_LogPath, sizeof g_Engine->m_LogPath, "%s", m_Path.c_str());
    // Deleting any earlier file first means Text returns only what this capture logged.
    remove(m_Path.c_str());
    g_Engine->m_LogEnabled = true;
}

LOGCAPTURE::~LOGCAPTURE() {
    g_Engine->m_LogEnabled = false;
    remove(m_Path.c_str());
}

std::string LOGCAPTURE::Text() const {
    std::ifstream file(m_Path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

W3DSMESH TriangleMesh(const std::string& name, std::vector<std::array<float, 3>> corners) {
    W3DSMESH mesh;
    mesh.name = name;
    mesh.vertices = corners;
    mesh.faces = {{0, 1, 2}};
    return mesh;
}

W3DSNODE Node(uint16_t chunkId, const std::string& name, int16_t parent) {
    W3DSNODE node;
    node.chunkId = chunkId;
    node.name = name;
    node.parent = parent;
    return node;
}

// Opens the main, editor and object chunks, writes the name and an empty mesh chunk, then closes
// the mesh, object and editor chunks. It then opens the keyframer, node and node header, writes
// the name, two zero words and parent -1, and closes only the header.
void BeginMeshWithOpenNode(CHUNKWRITER* out, const char* name) {
    out->Begin(0x4D4D);
    out->Begin(0x3D3D);
    out->Begin(0x4000);
    out->Text(name);
    out->Begin(0x4100);
    out->End();
    out->End();
    out->End();
    out->Begin(0xB000);
    out->Begin(0xB002);
    out->Begin(0xB010);
    out->Text(name);
    out->U16(0);
    out->U16(0);
    out->I16(-1);
    out->End();
}
