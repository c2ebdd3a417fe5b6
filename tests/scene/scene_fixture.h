// Helpers of the scene and render tests: a do-nothing engine, 3DS files written
// to a temporary folder and loaded back, and the engine's log captured to a file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scene/scene.h"
#include "tools/writer3ds/chunk_writer.h"
#include "tools/writer3ds/writer3ds.h"

// g_Engine as the null device, made once per test program.
void UseNullEngine();

// Writes the bytes to a new file in the test's temporary folder; returns its path.
std::string WriteTempFile(const std::vector<uint8_t>& bytes);

// Load3DS of the bytes, read back from a temporary plain file.
SCENE3DS* LoadBytes(const std::vector<uint8_t>& bytes);
SCENE3DS* LoadScene(const W3DSSCENE& scene);
// Load3DS followed by PrepareScene with the null device kind.
SCENE3DS* LoadPrepared(const W3DSSCENE& scene);

// Switches the engine's log on into a fresh file for the life of the object.
class LOGCAPTURE {
public:
    LOGCAPTURE();
    ~LOGCAPTURE();
    // Everything logged so far: each Log call's text followed by a line break.
    std::string Text() const;

private:
    std::string m_Path;
};

// A mesh of one triangle (file axes) with the given corners.
W3DSMESH TriangleMesh(const std::string& name, std::vector<std::array<float, 3>> corners = {
                                                   {0, 0, 0}, {1, 0, 0}, {0, 1, 0}});

// A node of the given chunk id, element name and parent index.
W3DSNODE Node(uint16_t chunkId, const std::string& name, int16_t parent = -1);

// Starts a raw file whose editor section holds an empty mesh object `name` and
// whose keyframer section holds one object node for it (no parent), left open
// for the caller's track chunks: three End() calls close the node, the
// keyframer section and the file.
void BeginMeshWithOpenNode(CHUNKWRITER* out, const char* name);
