// The scene builder: meshes split at the file's limits, nodes and their
// records kept together, and the checks that keep every face textured.
#include "tools/content/stage/scene_builder.h"

#include <cstdio>
#include <cstdlib>
#include <set>
#include <strings.h>
#include <unordered_map>

namespace {
// Prints the scene's file name and the reason to stderr, then aborts. A scene that breaks a rule
// is treated as a generator bug, so the process stops rather than writing a bad file.
[[noreturn]] void Refuse(const std::string& scene, const std::string& why) {
    fprintf(stderr, "quillon-content: %s: %s\n", scene.c_str(), why.c_str());
    abort();
}

W3DSMESH StartPart(const std::string& name, size_t index) {
    W3DSMESH part;
    // The first part keeps the plain name, and later parts get their index plus one as a suffix:
    // index 1 of "BLOCKS" is named "BLOCKS_2".
    part.name = index == 0 ? name : name + "_" + std::to_string(index + 1);
    return part;
}

// Material groups of a part: one per material, faces in order.
void GroupFaces(const MESH& mesh, const std::vector<uint16_t>& faceMaterials, W3DSMESH* part) {
    // Maps a material index to the position of its group in this part, with -1 until a face first
    // uses that material. Groups therefore appear in order of first use, and each face's material
    // index must be below mesh.materials.size().
    std::vector<int> groupOf(mesh.materials.size(), -1);
    for (size_t f = 0; f < faceMaterials.size(); ++f) {
        uint16_t m = faceMaterials[f];
        if (groupOf[m] < 0) {
            groupOf[m] = (int)part->groups.size();
            part->groups.push_back({mesh.materials[m], {}});
        }
        // f counts faces within the current part, which matches the part's own face indices
        // because faceMaterials is cleared whenever a part is finished.
        part->groups[(size_t)groupOf[m]].faces.push_back((uint16_t)f);
    }
}
}  // namespace

std::vector<W3DSMESH> SplitMesh(const MESH& mesh, const std::string& name) {
    std::vector<W3DSMESH> parts;
    W3DSMESH part = StartPart(name, 0);
    std::vector<uint16_t> faceMaterials;
    // Maps a source vertex index to its index inside the current part. It is cleared at each new
    // part, so a vertex shared across a split is copied into every part that uses it.
    std::unordered_map<uint32_t, uint16_t> local;
    // Closes the current part and starts the next one. The new part is named from parts.size()
    // after the push, so the parts get indices 0, 1, 2 and so on.
    auto finish = [&]() {
        GroupFaces(mesh, faceMaterials, &part);
        parts.push_back(std::move(part));
        part = StartPart(name, parts.size());
        faceMaterials.clear();
        local.clear();
    };
    for (const MESHTRIANGLE& t : mesh.triangles) {
        size_t fresh = 0;
        // Counts the corners not yet in this part, so the limit test runs before anything is added
        // and a triangle never straddles two parts.
        for (uint32_t v : t.v) fresh += local.count(v) ? 0 : 1;
        // Example: a part holding 65,534 vertices meets a triangle with 2 new vertices. 65,536
        // exceeds 65,535, so the part is finished and the triangle starts the next part.
        if (part.vertices.size() + fresh > MESH_MAX_VERTICES || part.faces.size() + 1 > MESH_MAX_FACES)
            finish();
        uint16_t corner[3];
        for (int c = 0; c < 3; ++c) {
            // emplace inserts only a vertex not yet in the map, and found.second reports whether
            // it did. The index it stores is the vertex count before push_back, which is the new
            // vertex's position.
            auto found = local.emplace(t.v[c], (uint16_t)part.vertices.size());
            if (found.second) {
                const MESHVERTEX& vertex = mesh.vertices[t.v[c]];
                part.vertices.push_back({vertex.position.x, vertex.position.y, vertex.position.z});
                part.mapping.push_back({vertex.uv.u, vertex.uv.v});
            }
            corner[c] = found.first->second;
        }
        part.faces.emplace_back(corner[0], corner[1], corner[2]);
        faceMaterials.push_back(t.material);
    }
    // The last part is kept if it has faces. An empty mesh still yields one empty part, so
    // AddObject's one-part check passes for it.
    if (!part.faces.empty() || parts.empty()) finish();
    return parts;
}

void SCENEBUILDER::AddMaterial(const std::string& name, const std::string& textureMap,
                               bool twoSided) {
    m_Scene.materials.emplace_back(name, textureMap, twoSided);
}

void SCENEBUILDER::AddStatic(const std::string& name, const MESH& mesh) {
    for (W3DSMESH& part : SplitMesh(mesh, name)) m_Scene.meshes.push_back(std::move(part));
}

int SCENEBUILDER::AddNode(W3DSNODE node) {
    // A parent must already be in the list, so the engine's in-order evaluation sees parents
    // first. -1 (no parent) always passes this test.
    if (node.parent >= (int)m_Scene.nodes.size())
        Refuse(m_FileName, "node " + node.name + " named a parent that comes after it");
    m_Scene.nodes.push_back(std::move(node));
    return (int)m_Scene.nodes.size() - 1;
}

int SCENEBUILDER::AddObject(const std::string& name, const MESH& mesh, const OBJECTPLACE& place) {
    std::vector<W3DSMESH> parts = SplitMesh(mesh, name);
    // The node stands for a single mesh, so the object must produce exactly one part.
    if (parts.size() != 1) Refuse(m_FileName, "object " + name + " is larger than one 3DS mesh");
    W3DSMESH& part = parts[0];
    // Vertices are moved into world coordinates by the frame. The frame itself is stored beside
    // them as 12 floats: the X, Y and Z axes, then the origin.
    if (place.writeLocalFrame) {
        for (auto& v : part.vertices) {
            VEC3 world = place.frame.Point({v[0], v[1], v[2]});
            v = {world.x, world.y, world.z};
        }
        const AFFINE& f = place.frame;
        const float frame[12] = {f.X.x, f.X.y, f.X.z, f.Y.x, f.Y.y, f.Y.z,
                                 f.Z.x, f.Z.y, f.Z.z, f.origin.x, f.origin.y, f.origin.z};
        part.hasLocalFrame = true;
        for (int i = 0; i < 12; ++i) part.localFrame[i] = frame[i];
    }
    m_Scene.meshes.push_back(std::move(part));
    W3DSNODE node;
    node.chunkId = W3DS_OBJECT_NODE;
    node.name = name;
    node.parent = (int16_t)place.parent;
    // The pivot flag is set only when the pivot is away from the origin.
    node.hasPivot = !(place.pivot == VEC3{0, 0, 0});
    node.pivot[0] = place.pivot.x, node.pivot[1] = place.pivot.y, node.pivot[2] = place.pivot.z;
    return AddNode(node);
}

void SCENEBUILDER::AddMorphTarget(const std::string& name, const MESH& mesh) {
    int node = AddObject(name, mesh);
    // A one-key track holds the target far below the scene at z -100000.
    Node(node).position = Still({0, 0, -100000});
}

int SCENEBUILDER::AddDummy(const std::string& name, int parent) {
    W3DSNODE node;
    node.chunkId = W3DS_OBJECT_NODE;
    // A dummy is an object node with this fixed name. Its own name goes in instance, which Bytes
    // checks for uniqueness together with the mesh, camera and light names.
    node.name = "$$$DUMMY";
    node.instance = name;
    node.parent = (int16_t)parent;
    return AddNode(node);
}

int SCENEBUILDER::AddCamera(const std::string& name, const CAMERATRACKS& tracks) {
    W3DSCAMERA camera;
    camera.name = name;
    // The camera record's static pose comes from the first key of each track. An empty track
    // leaves the record's default value.
    if (!tracks.position.keys.empty()) {
        const W3DSVECTORKEY& p = tracks.position.keys.front();
        camera.position[0] = p.x, camera.position[1] = p.y, camera.position[2] = p.z;
    }
    if (!tracks.target.keys.empty()) {
        const W3DSVECTORKEY& t = tracks.target.keys.front();
        camera.target[0] = t.x, camera.target[1] = t.y, camera.target[2] = t.z;
    }
    if (!tracks.fov.keys.empty()) camera.lens = tracks.fov.keys.front().value;
    if (!tracks.roll.keys.empty()) camera.bank = tracks.roll.keys.front().value;
    m_Scene.cameras.push_back(camera);
    W3DSNODE node;
    node.chunkId = W3DS_CAMERA_NODE;
    node.name = name;
    node.position = tracks.position;
    node.fov = tracks.fov;
    node.roll = tracks.roll;
    // The camera node is added first, then its target node under the same name. The returned index
    // is the camera node's.
    int index = AddNode(node);
    W3DSNODE target;
    target.chunkId = W3DS_CAMERA_TARGET_NODE;
    target.name = name;
    target.position = tracks.target;
    AddNode(target);
    return index;
}

int SCENEBUILDER::AddOmniLight(const std::string& name, VEC3 position, VEC3 colour) {
    W3DSLIGHT light;
    light.name = name;
    light.position[0] = position.x, light.position[1] = position.y, light.position[2] = position.z;
    light.colour[0] = colour.x, light.colour[1] = colour.y, light.colour[2] = colour.z;
    m_Scene.lights.push_back(light);
    W3DSNODE node;
    node.chunkId = W3DS_OMNI_LIGHT_NODE;
    node.name = name;
    node.position = Still(position);
    return AddNode(node);
}

int SCENEBUILDER::AddSpotLight(const std::string& name, VEC3 position, VEC3 target, VEC3 colour,
                               float hotspot, float falloff) {
    W3DSLIGHT light;
    light.name = name;
    light.position[0] = position.x, light.position[1] = position.y, light.position[2] = position.z;
    light.colour[0] = colour.x, light.colour[1] = colour.y, light.colour[2] = colour.z;
    light.spot = true;
    light.target[0] = target.x, light.target[1] = target.y, light.target[2] = target.z;
    light.hotspot = hotspot, light.falloff = falloff;
    m_Scene.lights.push_back(light);
    W3DSNODE node;
    node.chunkId = W3DS_SPOT_LIGHT_NODE;
    node.name = name;
    node.position = Still(position);
    // The spot's node comes first and its aim node right after it. Both hold still through one-key
    // tracks.
    int index = AddNode(node);
    W3DSNODE aim;
    aim.chunkId = W3DS_LIGHT_TARGET_NODE;
    aim.name = name;
    aim.position = Still(target);
    AddNode(aim);
    return index;
}

void SCENEBUILDER::SetFrames(uint32_t count) {
    // Example: a count of 1651 writes a segment from 0 to 1650. A count of 0 writes no segment.
    m_Scene.hasSegment = count > 0;
    m_Scene.segmentStart = 0;
    m_Scene.segmentEnd = count > 0 ? count - 1 : 0;
}

namespace {
const W3DSMATERIAL* FindMaterial(const W3DSSCENE& scene, const std::string& name) {
    for (const W3DSMATERIAL& m : scene.materials)
        if (m.name == name) return &m;
    return nullptr;
}

void CheckName(const std::string& file, std::set<std::string>* seen, const std::string& name) {
    // Names must be between 1 and 63 characters. The set passed in decides the scope: materials
    // have their own set, while meshes, cameras, lights and dummy instances share one, so a clash
    // across those kinds is refused.
    if (name.empty() || name.size() > 63) Refuse(file, "name '" + name + "' is empty or too long");
    if (!seen->insert(name).second) Refuse(file, "two things named " + name);
}
}  // namespace

std::vector<uint8_t> SCENEBUILDER::Bytes() const {
    if (m_Scene.materials.size() > 255) Refuse(m_FileName, "more than 255 materials");
    // These are the file's caps on materials and nodes, checked before any names.
    if (m_Scene.nodes.size() > 8192) Refuse(m_FileName, "more than 8192 nodes");
    std::set<std::string> materials;
    for (const W3DSMATERIAL& m : m_Scene.materials) {
        CheckName(m_FileName, &materials, m.name);
        if (m.textureMap.empty()) Refuse(m_FileName, "material " + m.name + " has no texture");
    }
    std::set<std::string> things;
    for (const W3DSMESH& mesh : m_Scene.meshes) {
        CheckName(m_FileName, &things, mesh.name);
        size_t grouped = 0;
        for (const W3DSGROUP& group : mesh.groups) {
            if (!FindMaterial(m_Scene, group.material))
                Refuse(m_FileName, "mesh " + mesh.name + " uses material " + group.material +
                                       ", which the scene does not have");
            grouped += group.faces.size();
        }
        // Every face must fall in some material group, so the groups' face counts must add up to
        // the mesh's face count.
        if (grouped != mesh.faces.size()) Refuse(m_FileName, "mesh " + mesh.name + " has faces without a material");
    }
    for (const W3DSCAMERA& camera : m_Scene.cameras) CheckName(m_FileName, &things, camera.name);
    for (const W3DSLIGHT& light : m_Scene.lights) CheckName(m_FileName, &things, light.name);
    for (const W3DSNODE& node : m_Scene.nodes)
        if (!node.instance.empty()) CheckName(m_FileName, &things, node.instance);
    // This point is reached only after every check has passed.
    return Write3DS(m_Scene);
}

void SCENEBUILDER::AddTo(CONTENTSET* set) const {
    // Bytes runs all the scene checks first, and any failure aborts before the set is touched.
    std::vector<uint8_t> bytes = Bytes();
    std::vector<std::string> maps;
    for (const W3DSMATERIAL& m : m_Scene.materials) {
        // The texture must already be a member of the set, so textures are added before the scene.
        if (!set->Has(m.textureMap))
            Refuse(m_FileName, "texture " + m.textureMap + " of material " + m.name + " is not in the set");
        // The engine gives a material named "default" no texture.
        if (m.name != "default") maps.push_back(m.textureMap);
    }
    // The file is added first, and then its list of textures is recorded under the same file name.
    set->Add(m_FileName, std::move(bytes));
    set->SetTexturesOf(m_FileName, std::move(maps));
}
