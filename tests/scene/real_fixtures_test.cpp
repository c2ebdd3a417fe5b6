// Real 3DS files from modelling packages: every one loads, prepares and
// evaluates without a fault; and, when Debian's 3dsdump is installed, the
// counts, the node tree and the vertex positions agree with what it prints.
// The files are read in place; without the fixtures folder the tests skip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/sysmain.h"
#include "render/render_list.h"
#include "render/update_scene.h"
#include "scene/scene.h"
#include "tests/scene/scene_fixture.h"

namespace {

namespace fs = std::filesystem;

const std::string kFolder = std::string(QUILLON_FIXTURES) + "/3ds-real";

std::vector<std::string> FixtureFiles() {
    std::vector<std::string> files;
    std::error_code error;
    if (!fs::is_directory(kFolder, error)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(kFolder, error)) {
        std::string extension = entry.path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
        if (entry.is_regular_file() && extension == ".3ds") files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string TestName(const testing::TestParamInfo<std::string>& info) {
    std::string name = fs::path(info.param).parent_path().parent_path().filename().string() +
                       "_" + fs::path(info.param).stem().string();
    for (char& c : name)
        if (!isalnum((unsigned char)c)) c = '_';
    return name + "_" + std::to_string(info.index);
}

bool Finite(const VECTOR& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

class RealFile : public testing::TestWithParam<std::string> {};

TEST(RealFiles, FolderIsPresent) {
    if (FixtureFiles().empty()) GTEST_SKIP() << "no fixtures at " << kFolder;
    EXPECT_EQ(FixtureFiles().size(), 24u);
}

TEST_P(RealFile, LoadsPreparesAndEvaluatesWithoutFault) {
    UseNullEngine();
    SCENE3DS* scene = Load3DS(GetParam().c_str(), nullptr);
    PrepareScene(scene, DEVICE_NULL);
    RENDERLIST list;
    const float last = (float)std::max(scene->frameCount, 1);
    for (float frame : {-1.0f, 0.0f, 0.5f, last / 3, last / 2, last, last + 50}) {
        SCOPED_TRACE(frame);
        list.Rewind();
        UpdateScene(scene, frame, &list);
        EXPECT_EQ(list.m_UsedCount, (int32_t)scene->objectCount);
        for (uint32_t i = 0; i < scene->objectCount; ++i)
            for (float element : scene->objects[i].matrix.m)
                ASSERT_TRUE(std::isfinite(element)) << scene->objects[i].name;
        for (uint32_t i = 0; i < scene->cameraCount; ++i) {
            const CAMERA& c = scene->cameras[i];
            EXPECT_TRUE(Finite(c.position) && Finite(c.target) && std::isfinite(c.fov) &&
                        std::isfinite(c.roll))
                << c.name;
        }
    }
    FreeScene(scene);
}

// ---- agreement with 3dsdump ------------------------------------------------------

bool HaveDump() { return system("command -v 3dsdump >/dev/null 2>&1") == 0; }

std::string Dump(const char* option, const std::string& file) {
    std::string command = std::string("3dsdump ") + option + " '" + file + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    if (!pipe) return out;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
    pclose(pipe);
    return out;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

size_t CountNameLines(const std::string& text) {
    size_t count = 0;
    for (const std::string& line : Lines(text))
        if (line.rfind("  name:", 0) == 0) ++count;
    return count;
}

struct DUMPMESH {
    std::string name;
    unsigned vertices = 0, faces = 0;
    double frame[3][4] = {};  // rows of the printed matrix: X, Y, Z axes and origin as columns
    std::vector<std::array<double, 3>> points;
};

// "  NAME vertices=N faces=M": the header of a mesh in 3dsdump -t.
bool MeshHeader(const std::string& line, DUMPMESH* mesh) {
    size_t vertices = line.rfind(" vertices="), faces = line.rfind(" faces=");
    if (line.rfind("  ", 0) != 0 || vertices == std::string::npos ||
        faces == std::string::npos || faces < vertices)
        return false;
    mesh->name = line.substr(2, vertices - 2);
    mesh->vertices = (unsigned)strtoul(line.c_str() + vertices + 10, nullptr, 10);
    mesh->faces = (unsigned)strtoul(line.c_str() + faces + 7, nullptr, 10);
    return true;
}

std::vector<DUMPMESH> DumpMeshes(const std::string& file) {
    std::vector<DUMPMESH> meshes;
    std::vector<std::string> lines = Lines(Dump("-t", file));
    for (size_t i = 0; i < lines.size(); ++i) {
        DUMPMESH mesh;
        if (!MeshHeader(lines[i], &mesh)) continue;
        for (int r = 0; r < 3 && i + 2 + r < lines.size(); ++r) {
            std::istringstream row(lines[i + 2 + r]);
            for (double& value : mesh.frame[r]) row >> value;
        }
        for (size_t p = i + 7; p < lines.size() && p < i + 7 + mesh.vertices; ++p) {
            std::istringstream point(lines[p]);
            std::array<double, 3> xyz;
            point >> xyz[0] >> xyz[1] >> xyz[2];
            mesh.points.push_back(xyz);
        }
        meshes.push_back(mesh);
    }
    return meshes;
}

// A node as a label both sides can form: kind and name, the instance name for
// dummies. 3dsdump calls a light's target "Spot" and a camera's "Target".
struct DUMPNODE {
    std::string label;
    std::string parent;  // an object node's object parent, empty otherwise
    bool mesh;           // an object node that is not a dummy
};

// "  <indent>NAME [INSTANCE] (Kind)", the instance part only for objects.
struct TREELINE {
    size_t depth;
    std::string name, instance, kind;
};

bool TreeLine(const std::string& line, TREELINE* out) {
    size_t indent = line.find_first_not_of(' ');
    size_t open = line.rfind(" (");
    if (indent == std::string::npos || indent < 2 || open == std::string::npos ||
        open < indent || line.back() != ')')
        return false;
    out->depth = indent / 2 - 1;
    out->kind = line.substr(open + 2, line.size() - open - 3);
    std::string rest = line.substr(indent, open - indent);
    size_t bracket = rest.rfind(" [");
    out->instance.clear();
    if (!rest.empty() && rest.back() == ']' && bracket != std::string::npos) {
        out->instance = rest.substr(bracket + 2, rest.size() - bracket - 3);
        rest.resize(bracket);
    }
    out->name = rest;
    return true;
}

std::vector<DUMPNODE> DumpTree(const std::string& text) {
    const std::map<std::string, std::string> kinds = {
        {"Object", "object"}, {"Camera", "camera"}, {"Target", "camera target"},
        {"Light", "light"},   {"Spot", "light target"}};
    std::vector<DUMPNODE> nodes;
    std::vector<std::pair<std::string, std::string>> stack;  // label, kind at each depth
    for (const std::string& text_line : Lines(text)) {
        TREELINE parsed;
        if (!TreeLine(text_line, &parsed)) continue;
        size_t depth = parsed.depth;
        std::string kind = parsed.kind;
        bool dummy = parsed.name == "$$$DUMMY";
        std::string label = (kinds.count(kind) ? kinds.at(kind) : kind) + ":" +
                            (dummy ? parsed.instance : parsed.name);
        stack.resize(depth);
        std::string parent;
        if (depth > 0 && kind == "Object" && stack[depth - 1].second == "Object")
            parent = stack[depth - 1].first;
        stack.push_back({label, kind});
        if (kind != "Ambient") nodes.push_back({label, parent, kind == "Object" && !dummy});
    }
    return nodes;
}

const char* KindLabel(int32_t kind) {
    switch (kind) {
        case NODE_OBJECT: return "object";
        case NODE_CAMERA: return "camera";
        case NODE_CAMERA_TARGET: return "camera target";
        case NODE_LIGHT: return "light";
        case NODE_LIGHT_TARGET: return "light target";
        default: return "?";
    }
}

std::string Label(const NODE& node) {
    return std::string(KindLabel(node.kind)) + ":" + ElementName(node);
}

// The scene model has one OBJECT per mesh and no instances: nodes that share a
// mesh share its parent id, the last one read. Their parent is checked to be
// one that 3dsdump gives to some node of that mesh; every other node's edge
// must match exactly. In the scene model only object and dummy nodes have
// parents, and only they parent: 3dsdump's objects under a camera, or lights
// under a dummy, have no parent here.
void ExpectSameTree(SCENE3DS* scene, const std::string& file) {
    std::vector<DUMPNODE> dumped = DumpTree(Dump("-n", file));
    ASSERT_EQ(scene->nodeCount, dumped.size());
    std::map<std::string, int> meshUses;
    std::map<std::string, std::set<std::string>> parentsOf;
    for (const DUMPNODE& n : dumped) {
        if (n.mesh) ++meshUses[n.label];
        parentsOf[n.label].insert(n.parent);
    }
    std::multiset<std::pair<std::string, std::string>> expected, actual;
    for (const DUMPNODE& n : dumped)
        if (meshUses[n.label] <= 1) expected.insert({n.label, n.parent});
    for (uint32_t i = 0; i < scene->nodeCount; ++i) {
        const NODE& node = scene->nodes[i];
        std::string label = Label(node);
        std::string parent = node.parent ? Label(*node.parent) : "";
        if (meshUses[label] > 1)
            EXPECT_TRUE(parentsOf[label].count(parent)) << label << " under " << parent;
        else
            actual.insert({label, parent});
    }
    EXPECT_EQ(actual, expected);
}

void ExpectSameCounts(SCENE3DS* scene, const std::string& file,
                      const std::vector<DUMPMESH>& meshes) {
    EXPECT_EQ(scene->materialCount - 1, CountNameLines(Dump("-m", file)));
    EXPECT_EQ(scene->cameraCount, CountNameLines(Dump("-c", file)));
    EXPECT_EQ(scene->lightCount, CountNameLines(Dump("-l", file)));
    std::multiset<std::string> expected, actual;
    unsigned vertices = 0, faces = 0;
    for (const DUMPMESH& m : meshes) {
        expected.insert(m.name + " " + std::to_string(m.vertices) + " " + std::to_string(m.faces));
        vertices += m.vertices;
        faces += m.faces;
    }
    for (uint32_t i = 0; i < scene->objectCount; ++i) {
        const OBJECT& o = scene->objects[i];
        actual.insert(std::string(o.name) + " " + std::to_string(o.vertexCount) + " " +
                      std::to_string(o.faceCount));
    }
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(scene->vertexCount, vertices);
    EXPECT_EQ(scene->faceCount, faces);
}

// 3dsdump prints the file's points and the mesh's frame. The reader holds each
// point in the frame: local = F^-1 (point - origin), stored as (x, z, y).
// Computed here in double precision from the printed frame.
void ExpectSamePositions(SCENE3DS* scene, const DUMPMESH& mesh) {
    const OBJECT* object = FindObject(scene, mesh.name.c_str());
    ASSERT_NE(object, nullptr) << mesh.name;
    ASSERT_EQ(object->vertexCount, mesh.points.size()) << mesh.name;
    const auto& f = mesh.frame;
    double a[3][3] = {{f[0][0], f[0][1], f[0][2]}, {f[1][0], f[1][1], f[1][2]},
                      {f[2][0], f[2][1], f[2][2]}};
    double det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                 a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                 a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    // Below 0.001 the reader applies the adjugate undivided. Close to that switch
    // the printed frame cannot tell which side the file's floats lie on.
    if (std::fabs(std::fabs(det) - 0.001) < 0.00001) return;
    double scale = std::fabs(det) < 0.001 ? 1 : 1 / det;
    double inverse[3][3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            int r1 = (c + 1) % 3, r2 = (c + 2) % 3, c1 = (r + 1) % 3, c2 = (r + 2) % 3;
            inverse[r][c] = (a[r1][c1] * a[r2][c2] - a[r1][c2] * a[r2][c1]) * scale;
        }
    for (size_t v = 0; v < mesh.points.size(); ++v) {
        double d[3];
        for (int k = 0; k < 3; ++k) d[k] = mesh.points[v][k] - f[k][3];
        double local[3];
        for (int r = 0; r < 3; ++r)
            local[r] = inverse[r][0] * d[0] + inverse[r][1] * d[1] + inverse[r][2] * d[2];
        const VECTOR& base = object->vertices[v].basePosition;
        const double held[3] = {base.x, base.z, base.y};
        for (int k = 0; k < 3; ++k)
            ASSERT_NEAR(held[k], local[k], 2e-3 * (1 + std::fabs(local[k])))
                << mesh.name << " vertex " << v << " axis " << k;
    }
}

TEST_P(RealFile, AgreesWith3dsdump) {
    if (!HaveDump()) GTEST_SKIP() << "3dsdump is not installed";
    UseNullEngine();
    const std::string& file = GetParam();
    SCENE3DS* scene = Load3DS(file.c_str(), nullptr);
    std::vector<DUMPMESH> meshes = DumpMeshes(file);
    ExpectSameCounts(scene, file, meshes);
    for (const DUMPMESH& mesh : meshes) ExpectSamePositions(scene, mesh);
    PrepareScene(scene, DEVICE_NULL);
    ExpectSameTree(scene, file);
    FreeScene(scene);
}

// The writer's files read the same in 3dsdump: an independent check of the
// chunks it writes.
TEST(WriterFile, AgreesWith3dsdump) {
    if (!HaveDump()) GTEST_SKIP() << "3dsdump is not installed";
    W3DSSCENE d;
    d.materials = {{"Stone", "STONE.JPG"}, {"Glass", "", true, true}};
    W3DSMESH a = TriangleMesh("Hull", {{1, 2, 3}, {4, 5, 6}, {7, 8, 10}, {-1, 0, 2}});
    a.faces = {{0, 1, 2}, {1, 3, 2, 8}};
    a.groups = {{"Glass", {1}}};
    a.mapping = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    a.hasLocalFrame = true;
    const float frame[12] = {0, 2, 0, -1, 0, 0, 0, 0, 1, 5, 6, 7};
    std::copy(frame, frame + 12, a.localFrame);
    d.meshes = {a, TriangleMesh("Mast")};
    d.cameras.resize(1);
    d.cameras[0].name = "Eye";
    d.lights.resize(2);
    d.lights[0].name = "Bulb";
    d.lights[1].name = "Beam";
    d.lights[1].spot = true;
    W3DSNODE rig = Node(W3DS_OBJECT_NODE, "$$$DUMMY");
    rig.instance = "Rig";
    rig.position.keys = {W3DSVECTORKEY(0, 1, 2, 3), W3DSVECTORKEY(10, 4, 5, 6)};
    W3DSNODE hull = Node(W3DS_OBJECT_NODE, "Hull", 0);
    hull.rotation.keys = {W3DSROTKEY(0, 1, 0, 0, 1)};
    d.nodes = {rig,
               hull,
               Node(W3DS_OBJECT_NODE, "Mast", 1),
               Node(W3DS_CAMERA_NODE, "Eye"),
               Node(W3DS_CAMERA_TARGET_NODE, "Eye"),
               Node(W3DS_OMNI_LIGHT_NODE, "Bulb"),
               Node(W3DS_SPOT_LIGHT_NODE, "Beam"),
               Node(W3DS_LIGHT_TARGET_NODE, "Beam")};
    d.hasSegment = true;
    d.segmentEnd = 10;
    std::string file = WriteTempFile(Write3DS(d));
    UseNullEngine();
    SCENE3DS* scene = Load3DS(file.c_str(), nullptr);
    std::vector<DUMPMESH> meshes = DumpMeshes(file);
    ExpectSameCounts(scene, file, meshes);
    for (const DUMPMESH& mesh : meshes) ExpectSamePositions(scene, mesh);
    PrepareScene(scene, DEVICE_NULL);
    ExpectSameTree(scene, file);
    EXPECT_EQ(scene->nodeCount, 8u);
    FreeScene(scene);
    remove(file.c_str());
}

INSTANTIATE_TEST_SUITE_P(Fixtures, RealFile, testing::ValuesIn(FixtureFiles()), TestName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RealFile);

}  // namespace
