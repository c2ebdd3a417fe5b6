// The keyframer section of a 3DS file (0xB000): the node table with its dummy
// objects, the tracks of every node, pivots, parent ids and the segment.
#include <cstring>
#include <vector>

#include "anim/track.h"
#include "engine/sysmain.h"
#include "scene/name_index.h"
#include "scene/reader3ds.h"

namespace {
// Chunk ids of the keyframer section; IsNodeChunk relies on the six node ids from 0xB002 to 0xB007
// being consecutive.
const uint16_t kKeyframer = 0xB000;
const uint16_t kObjectNode = 0xB002;
const uint16_t kCameraNode = 0xB003;
const uint16_t kCameraTargetNode = 0xB004;
const uint16_t kOmniLightNode = 0xB005;
const uint16_t kLightTargetNode = 0xB006;
const uint16_t kSpotLightNode = 0xB007;
const uint16_t kSegment = 0xB008;
const uint16_t kNodeHeader = 0xB010;
const uint16_t kInstanceName = 0xB011;
const uint16_t kPivot = 0xB013;
const uint16_t kPositionTrack = 0xB020;
const uint16_t kRotationTrack = 0xB021;
const uint16_t kScaleTrack = 0xB022;
const uint16_t kFovTrack = 0xB023;
const uint16_t kRollTrack = 0xB024;
const uint16_t kColourTrack = 0xB025;
const uint16_t kMorphTrack = 0xB026;
const uint16_t kHotspotTrack = 0xB027;
const uint16_t kFalloffTrack = 0xB028;

// An object node with this header name is a dummy: its object is named by its instance-name child
// instead.
const char kDummyName[] = "$$$DUMMY";

// Covers the object, camera, camera-target, omni-light, light-target and spot-light node ids.
bool IsNodeChunk(uint16_t id) { return id >= kObjectNode && id <= kSpotLightNode; }

struct NODEHEADER {
    char name[SCENE_NAME_SIZE];
    int16_t parentId;
};

// Name, two flag words, parent id. A header cut before its parent id gives -1.
NODEHEADER ReadNodeHeader(const CHUNK& header) {
    NODEHEADER result;
    // ReadName returns the offset after the name's NUL and the two flag words take 4 bytes, so a
    // name box starting at 6 gives offset 10 and the parent id at 14.
    uint32_t offset = ReadName(header, 6, result.name, SCENE_NAME_SIZE);
    // Stays 0xFFFF, read as -1, when the field is cut off.
    uint16_t parent = 0xFFFF;
    ReadU16(header, offset + 4, &parent);
    result.parentId = (int16_t)parent;
    return result;
}

// The name of the first child with this id, from the walk's position on.
bool FirstName(CHUNKWALK walk, uint16_t id, char* name) {
    // The walk is taken by value, so looking ahead does not consume the children that WalkNode
    // later hands to readChild.
    CHUNK child;
    while (walk.Next(&child)) {
        if (child.id != id) continue;
        ReadName(child, 6, name, SCENE_NAME_SIZE);
        return true;
    }
    return false;
}

// Makes a track from a whole track chunk and attaches it, replacing an earlier
// one. A chunk too short for the track header, or whose keys do not fit at all,
// makes no track: nothing defines the value of a track without keys.
template <class TRACKCLASS>
void AttachTrack(const CHUNK& chunk, TRACKCLASS** field) {
    uint32_t announced = 0;
    // announced stays 0 when the field is cut, so a chunk shorter than 20 bytes makes no track;
    // only the low 16 bits of the count are checked here.
    if (!ReadU32(chunk, 16, &announced) || (announced & 0xFFFF) == 0) return;
    // The track is built from the whole chunk, header included; its m_KeyCount decides whether it
    // is kept.
    TRACKCLASS* track = new TRACKCLASS(chunk.data, chunk.size);
    if (track->m_KeyCount == 0) {
        delete track;
        return;
    }
    // The earlier track is freed only once the new one has keys, so an unusable later chunk leaves
    // it in place.
    delete *field;
    *field = track;
}

// Walks a node chunk: chunks before its header are skipped; the header resolves
// the element (the walk after it lets a dummy find its instance name); when no
// element is found the node is not read further. Every later child goes to
// readChild.
template <class RESOLVE, class READCHILD>
void WalkNode(const CHUNK& node, RESOLVE resolve, READCHILD readChild) {
    CHUNKWALK walk(node, 6);
    CHUNK child;
    bool resolved = false;
    while (walk.Next(&child)) {
        // Once resolved, every remaining child goes to readChild, a second header included.
        if (resolved) {
            readChild(child);
        } else if (child.id == kNodeHeader) {
            // resolve sees the walk positioned just after the header.
            if (!resolve(ReadNodeHeader(child), walk)) return;
            resolved = true;
        }
    }
}

// Every node is looked up by name, twice: the keyframer reads its names from
// indexes built once (dummies' once they exist) instead of walking the arrays.
class KEYFRAMERREADER {
public:
    // m_Dummies stays empty until CreateDummies, since the dummy objects do not exist yet.
    KEYFRAMERREADER(READER3DS& reader, const CHUNK& section)
        : m_Reader(reader), m_Scene(reader.scene), m_Section(section),
          m_Objects(m_Scene->objects, m_Scene->objectCount),
          m_Cameras(m_Scene->cameras, m_Scene->cameraCount),
          m_Lights(m_Scene->lights, m_Scene->lightCount) {}
    void Read();

private:
    void BuildNodeTable();
    bool AppendNode(const CHUNK& chunk);
    void CreateDummies();
    void ReadNodes();
    void ReadObjectNode(const CHUNK& node);
    void ReadObjectChild(OBJECT* object, const CHUNK& child);
    void ReadCameraNode(const CHUNK& node);
    void ReadCameraTargetNode(const CHUNK& node);
    void ReadLightNode(const CHUNK& node, bool spot);
    void ReadLightTargetNode(const CHUNK& node);
    void ReadSegment(const CHUNK& segment);

    READER3DS& m_Reader;
    SCENE3DS* m_Scene;
    CHUNK m_Section;
    std::vector<NODE> m_Nodes;
    std::vector<CHUNK> m_NodeChunks;  // the chunk of each appended node
    // Object nodes named as dummies, counted while the table is built.
    uint32_t m_DummyCount = 0;
    NAMEINDEX<OBJECT> m_Objects;
    NAMEINDEX<CAMERA> m_Cameras;
    NAMEINDEX<LIGHT> m_Lights;
    // Index over the dummy objects, filled by CreateDummies.
    NAMEINDEX<OBJECT> m_Dummies;
};

void KEYFRAMERREADER::Read() {
    // The order is required: dummies can be made only once the table says how many, and ReadNodes
    // finds them through m_Dummies.
    BuildNodeTable();
    if (m_DummyCount) CreateDummies();
    ReadNodes();
}

// The model holds at most 8192 nodes; a section with more node chunks is
// refused rather than cut, since parent ids index the table.
void KEYFRAMERREADER::BuildNodeTable() {
    uint32_t nodeChunks = 0;
    CHUNKWALK walk(m_Section, 6);
    CHUNK child;
    while (walk.Next(&child)) {
        if (!IsNodeChunk(child.id)) continue;
        // Every node chunk counts toward the limit, including those AppendNode later drops.
        if (++nodeChunks > MAX_KEYFRAMER_NODES)
            RefuseFile(m_Reader, "more than %d keyframer nodes", MAX_KEYFRAMER_NODES);
        // The chunk is kept only when the node is, so m_NodeChunks[i] is the chunk of m_Nodes[i];
        // CreateDummies depends on that.
        if (AppendNode(child)) m_NodeChunks.push_back(child);
    }
    m_Scene->nodeCount = (uint32_t)m_Nodes.size();
    // An empty table allocates no node array.
    if (m_Nodes.empty()) return;
    m_Scene->nodes = new NODE[m_Nodes.size()];
    memcpy(m_Scene->nodes, m_Nodes.data(), m_Nodes.size() * sizeof(NODE));
}

// A node without header, or whose element the editor section does not hold,
// is not appended.
bool KEYFRAMERREADER::AppendNode(const CHUNK& chunk) {
    CHUNK headerChunk;
    if (!FindChunk(chunk, kNodeHeader, 0, &headerChunk)) return false;
    NODEHEADER header = ReadNodeHeader(headerChunk);
    NODE node = {};
    switch (chunk.id) {
        case kObjectNode:
            // The dummy's object cannot be named yet: the count decides the dummies array, which
            // is made after the walk.
            if (strcmp(header.name, kDummyName) == 0) {
                node.kind = NODE_DUMMY_PENDING;
                ++m_DummyCount;
            } else {
                node.kind = NODE_OBJECT;
                node.object = m_Objects.Find(header.name);
            }
            break;
        case kCameraNode:
        case kCameraTargetNode:
            node.kind = chunk.id == kCameraNode ? NODE_CAMERA : NODE_CAMERA_TARGET;
            // Camera targets are looked up by their exact name here; ReadCameraTargetNode also
            // tries the name without its last two characters.
            node.camera = m_Cameras.Find(header.name);
            break;
        case kOmniLightNode:
        case kSpotLightNode:
        case kLightTargetNode:
            node.kind = chunk.id == kLightTargetNode ? NODE_LIGHT_TARGET : NODE_LIGHT;
            node.light = m_Lights.Find(header.name);
            break;
        default:
            return false;
    }
    // A pending dummy has no element yet, so it is kept regardless.
    if (node.kind != NODE_DUMMY_PENDING && !node.object && !node.camera && !node.light)
        return false;
    m_Nodes.push_back(node);
    return true;
}

void KEYFRAMERREADER::CreateDummies() {
    m_Scene->dummyCount = m_DummyCount;
    m_Scene->dummies = new OBJECT[m_DummyCount]();
    uint32_t next = 0;
    for (uint32_t i = 0; i < m_Scene->nodeCount; ++i) {
        NODE& node = m_Scene->nodes[i];
        if (node.kind != NODE_DUMMY_PENDING) continue;
        // Dummies take array slots in node table order.
        OBJECT* dummy = &m_Scene->dummies[next++];
        dummy->parentId = -1;  // until its node header is read
        CHUNK instance;
        // The chunk comes from the parallel list, so the name is read from this node's own chunk.
        if (FindChunk(m_NodeChunks[i], kInstanceName, 0, &instance))
            ReadName(instance, 6, dummy->name, SCENE_NAME_SIZE);
        node.object = dummy;
        node.kind = NODE_OBJECT;
    }
    // The index is built only after every name is written, since it is looked up by name.
    m_Dummies = NAMEINDEX<OBJECT>(m_Scene->dummies, m_Scene->dummyCount);
}

void KEYFRAMERREADER::ReadNodes() {
    // A second walk over the section, separate from the table: each node chunk is resolved again
    // by name and gets its parent id and tracks.
    CHUNKWALK walk(m_Section, 6);
    CHUNK child;
    while (walk.Next(&child)) {
        switch (child.id) {
            case kObjectNode:
                ReadObjectNode(child);
                break;
            case kCameraNode:
                ReadCameraNode(child);
                break;
            case kCameraTargetNode:
                ReadCameraTargetNode(child);
                break;
            case kOmniLightNode:
                ReadLightNode(child, false);
                break;
            case kSpotLightNode:
                ReadLightNode(child, true);
                break;
            case kLightTargetNode:
                ReadLightTargetNode(child);
                break;
            case kSegment:
                ReadSegment(child);
                break;
            default:
                break;
        }
    }
}

void KEYFRAMERREADER::ReadObjectNode(const CHUNK& node) {
    // object ends up pointing into the scene's objects or dummies array, whichever resolve chose.
    OBJECT* object = nullptr;
    auto resolve = [&](const NODEHEADER& header, const CHUNKWALK& rest) {
        // A dummy is found through the instance name that follows its header, in the index built
        // by CreateDummies.
        if (strcmp(header.name, kDummyName) == 0) {
            char instance[SCENE_NAME_SIZE];
            if (FirstName(rest, kInstanceName, instance)) object = m_Dummies.Find(instance);
        } else {
            object = m_Objects.Find(header.name);
        }
        if (!object) return false;
        object->parentId = header.parentId;
        // The parent id is logged unsigned, so -1 shows as 65535.
        g_Engine->Log("\n Object: %s Parent: %i", object->name, (int)(uint16_t)header.parentId);
        return true;
    };
    // readChild runs only after resolve succeeded, so object is never null there.
    WalkNode(node, resolve, [&](const CHUNK& child) { ReadObjectChild(object, child); });
}

void KEYFRAMERREADER::ReadObjectChild(OBJECT* object, const CHUNK& child) {
    switch (child.id) {
        case kPivot: {
            float file[3];
            if (!ReadFloats(child, 6, file, 3)) break;
            // The file's x, y, z become -x, -z, -y: a pivot of (1, 2, 3) is stored as (-1, -3,
            // -2).
            object->pivot = {-file[0], -file[2], -file[1]};
            g_Engine->Log(" Object: %s PIVOT: (X:%4f, Y:%4f, Z:%4f)", object->name,
                          object->pivot.x, object->pivot.y, object->pivot.z);
            break;
        }
        case kPositionTrack:
            g_Engine->Log("\n Object: %s positions preparing", object->name);
            AttachTrack(child, &object->positionTrack);
            break;
        case kRotationTrack:
            g_Engine->Log("\n Object: %s rotations preparing", object->name);
            AttachTrack(child, &object->rotationTrack);
            break;
        case kScaleTrack:
            g_Engine->Log("\n Object: %s scales preparing", object->name);
            AttachTrack(child, &object->scaleTrack);
            break;
        case kMorphTrack:
            g_Engine->Log("\n Object: %s morphings preparing", object->name);
            AttachTrack(child, &object->morphTrack);
            break;
        default:
            break;
    }
}

void KEYFRAMERREADER::ReadCameraNode(const CHUNK& node) {
    CAMERA* camera = nullptr;
    auto resolve = [&](const NODEHEADER& header, const CHUNKWALK&) {
        camera = m_Cameras.Find(header.name);
        return camera != nullptr;
    };
    // camera is set whenever this runs, as WalkNode stops when resolve fails.
    WalkNode(node, resolve, [&](const CHUNK& child) {
        if (child.id == kPositionTrack) {
            g_Engine->Log("\n Camera: %s positions preparing", camera->name);
            AttachTrack(child, &camera->positionTrack);
        } else if (child.id == kFovTrack) {
            g_Engine->Log("\n Camera: %s FOV's preparing", camera->name);
            AttachTrack(child, &camera->fovTrack);
        } else if (child.id == kRollTrack) {
            g_Engine->Log("\n Camera: %s ROLL's preparing", camera->name);
            AttachTrack(child, &camera->rollTrack);
        }
    });
}

// A target node may carry its camera's name followed by two more characters.
void KEYFRAMERREADER::ReadCameraTargetNode(const CHUNK& node) {
    CAMERA* camera = nullptr;
    auto resolve = [&](const NODEHEADER& header, const CHUNKWALK&) {
        camera = m_Cameras.Find(header.name);
        size_t length = strlen(header.name);
        // A name CamAxy with no camera of that name retries as CamA; the shorter copy fits because
        // the header name already fits SCENE_NAME_SIZE.
        if (!camera && length >= 2) {
            char shorter[SCENE_NAME_SIZE];
            memcpy(shorter, header.name, length - 2);
            shorter[length - 2] = '\0';
            camera = m_Cameras.Find(shorter);
        }
        return camera != nullptr;
    };
    WalkNode(node, resolve, [&](const CHUNK& child) {
        // Only a position track is taken; it becomes the camera's target track.
        if (child.id != kPositionTrack) return;
        g_Engine->Log("\n Camera: %s target positions preparing", camera->name);
        AttachTrack(child, &camera->targetTrack);
    });
}

void KEYFRAMERREADER::ReadLightNode(const CHUNK& node, bool spot) {
    LIGHT* light = nullptr;
    auto resolve = [&](const NODEHEADER& header, const CHUNKWALK&) {
        light = m_Lights.Find(header.name);
        return light != nullptr;
    };
    // Roll, hotspot and falloff tracks are taken only for spot lights; an omni light ignores them.
    WalkNode(node, resolve, [&](const CHUNK& child) {
        const char* name = light->name;
        switch (child.id) {
            case kPositionTrack:
                g_Engine->Log(spot ? "\n Target light: %s positions preparing"
                                   : "\n Omni light: %s positions preparing",
                              name);
                AttachTrack(child, &light->positionTrack);
                break;
            case kColourTrack:
                g_Engine->Log(spot ? "\n Target light: %s colors track"
                                   : "\n Omni light: %s colors preparing",
                              name);
                AttachTrack(child, &light->colourTrack);
                break;
            case kRollTrack:
                if (!spot) break;
                g_Engine->Log("\n Target light: %s ROLL angle(s) preparing", name);
                AttachTrack(child, &light->rollTrack);
                break;
            case kHotspotTrack:
                if (!spot) break;
                g_Engine->Log("\n Target light: %s HOT angle(s) preparing", name);
                AttachTrack(child, &light->hotspotTrack);
                break;
            case kFalloffTrack:
                if (!spot) break;
                g_Engine->Log("\n Target light: %s FALL angle(s) preparing", name);
                AttachTrack(child, &light->falloffTrack);
                break;
            default:
                break;
        }
    });
}

// Mirrors ReadCameraTargetNode for lights, but by exact name only.
void KEYFRAMERREADER::ReadLightTargetNode(const CHUNK& node) {
    LIGHT* light = nullptr;
    auto resolve = [&](const NODEHEADER& header, const CHUNKWALK&) {
        light = m_Lights.Find(header.name);
        return light != nullptr;
    };
    WalkNode(node, resolve, [&](const CHUNK& child) {
        // Its position track becomes the light's target track.
        if (child.id != kPositionTrack) return;
        g_Engine->Log("\n Target light: %s target preparing", light->name);
        AttachTrack(child, &light->targetTrack);
    });
}

// Frame count = end - start + 1, in 32-bit arithmetic; a cut segment is ignored.
void KEYFRAMERREADER::ReadSegment(const CHUNK& segment) {
    uint32_t start, end;
    if (!ReadU32(segment, 6, &start) || !ReadU32(segment, 10, &end)) return;
    // Start 0 and end 100 give 101 frames.
    m_Scene->frameCount = (int32_t)(end - start + 1u);
}
}  // namespace

void ReadKeyframer(READER3DS& reader) {
    CHUNK section;
    // Only the first keyframer chunk is read; without one the scene gets no nodes from here.
    if (!FindChunk(reader.top, kKeyframer, 0, &section)) return;
    KEYFRAMERREADER(reader, section).Read();
}
