// The mesh data of a 3DS file: named objects (0x4000) of the editor section
// that hold a triangle mesh, a light or a camera. A counting pass sizes every
// array once; the filling pass hands out vertices and faces in file order.
#include <cmath>
#include <cstring>

#include "scene/mesh_corrections.h"
#include "scene/name_index.h"
#include "scene/reader3ds.h"

namespace {
const uint16_t kEditor = 0x3D3D;
const uint16_t kNamedObject = 0x4000;
const uint16_t kTriangleMesh = 0x4100;
const uint16_t kVertexList = 0x4110;
const uint16_t kFaceList = 0x4120;
const uint16_t kMaterialGroup = 0x4130;
const uint16_t kMappingList = 0x4140;
const uint16_t kLocalFrame = 0x4160;
const uint16_t kLight = 0x4600;
const uint16_t kLightColour = 0x0010;
const uint16_t kSpotLight = 0x4610;
const uint16_t kCamera = 0x4700;

// The body of a named object: the first child after its name decides its kind.
uint16_t NamedObjectBody(const CHUNK& named, char* name, CHUNK* body) {
    char ignored[SCENE_NAME_SIZE];
    uint32_t offset = ReadName(named, 6, name ? name : ignored, SCENE_NAME_SIZE);
    CHUNKWALK walk(named, offset);
    if (!walk.Next(body)) return 0;
    if (body->id == kTriangleMesh || body->id == kLight || body->id == kCamera) return body->id;
    return 0;
}

// Vertex and face counts as the lists announce them, cut to what their chunks
// hold. Both passes use these, so they always agree.
uint32_t VertexListCount(const CHUNK& list) {
    uint16_t announced = 0;
    ReadU16(list, 6, &announced);
    return FittingCount(list, 8, 12, announced);
}

uint32_t FaceListCount(const CHUNK& list) {
    uint16_t announced = 0;
    ReadU16(list, 6, &announced);
    return FittingCount(list, 8, 8, announced);
}

VECTOR Swapped(const float file[3]) { return {file[0], file[2], file[1]}; }

bool ReadVector(const CHUNK& chunk, uint32_t offset, VECTOR* out) {
    float file[3];
    if (!ReadFloats(chunk, offset, file, 3)) return false;
    *out = Swapped(file);
    return true;
}

// ---- counting pass -----------------------------------------------------------

struct COUNTS {
    uint32_t objects = 0, lights = 0, cameras = 0, vertices = 0, faces = 0;
};

void CountMesh(const CHUNK& mesh, COUNTS* counts) {
    bool vertexListSeen = false, faceListSeen = false;
    CHUNKWALK walk(mesh, 6);
    CHUNK child;
    while (!(vertexListSeen && faceListSeen) && walk.Next(&child)) {
        if (child.id == kVertexList && !vertexListSeen) {
            counts->vertices += VertexListCount(child);
            vertexListSeen = true;
        } else if (child.id == kFaceList && !faceListSeen) {
            counts->faces += FaceListCount(child);
            faceListSeen = true;
        }
    }
}

COUNTS CountEditor(const CHUNK& editor) {
    COUNTS counts;
    CHUNKWALK walk(editor, 6);
    CHUNK child, body;
    while (walk.Next(&child)) {
        if (child.id != kNamedObject) continue;
        switch (NamedObjectBody(child, nullptr, &body)) {
            case kTriangleMesh:
                ++counts.objects;
                CountMesh(body, &counts);
                break;
            case kLight:
                ++counts.lights;
                break;
            case kCamera:
                ++counts.cameras;
                break;
            default:
                break;
        }
    }
    return counts;
}

// ---- filling pass ------------------------------------------------------------

struct FILLSTATE {
    uint32_t vertex = 0, face = 0, object = 0, light = 0, camera = 0;
};

class MESHREADER {
public:
    MESHREADER(const READER3DS& reader, FILLSTATE* state, const NAMEINDEX<MATERIAL>& materials,
               OBJECT* object)
        : m_Reader(reader), m_Scene(reader.scene), m_State(state), m_Materials(materials),
          m_Object(object) {}
    void Read(const CHUNK& mesh);

private:
    void ReadVertexList(const CHUNK& list);
    void ReadFaceList(const CHUNK& list);
    void ReadFaceRecord(const CHUNK& list, uint32_t index);
    void ReadMaterialGroup(const CHUNK& group);
    MATERIAL* FindMaterial(const char* name);
    void ReadLocalFrame(const CHUNK& frame);

    const READER3DS& m_Reader;
    SCENE3DS* m_Scene;
    FILLSTATE* m_State;
    const NAMEINDEX<MATERIAL>& m_Materials;
    OBJECT* m_Object;
    bool m_VertexListRead = false;
    bool m_FaceListRead = false;
    bool m_MappingPending = false;
    CHUNK m_PendingMapping;
};

// Only the first vertex list and the first face list of a mesh are read: they
// are the ones the counting pass sized the arrays for.
void MESHREADER::Read(const CHUNK& mesh) {
    CHUNKWALK walk(mesh, 6);
    CHUNK child;
    while (walk.Next(&child)) {
        switch (child.id) {
            case kVertexList:
                if (!m_VertexListRead) ReadVertexList(child);
                break;
            case kFaceList:
                if (!m_FaceListRead) ReadFaceList(child);
                break;
            case kMappingList:
                if (m_FaceListRead) {
                    ApplyMapping(m_Object, child);  // replaces the generated pairs
                } else {
                    m_PendingMapping = child;
                    m_MappingPending = true;
                }
                break;
            case kLocalFrame:
                ReadLocalFrame(child);
                break;
            default:
                break;
        }
    }
}

void MESHREADER::ReadVertexList(const CHUNK& list) {
    m_VertexListRead = true;
    uint32_t count = VertexListCount(list);
    if (count > m_Scene->vertexCount - m_State->vertex)
        RefuseFile(m_Reader, "vertex lists disagree with their count");
    m_Object->vertices = m_Scene->vertices + m_State->vertex;
    m_Object->vertexCount = count;
    m_State->vertex += count;
    for (uint32_t v = 0; v < count; ++v) {
        VERTEX& vertex = m_Object->vertices[v];
        ReadVector(list, 8 + 12 * v, &vertex.basePosition);
        vertex.unmapped = 1;
    }
}

void MESHREADER::ReadFaceList(const CHUNK& list) {
    m_FaceListRead = true;
    uint32_t count = FaceListCount(list);
    if (count > m_Scene->faceCount - m_State->face)
        RefuseFile(m_Reader, "face lists disagree with their count");
    m_Object->faces = m_Scene->faces + m_State->face;
    m_Object->faceCount = count;
    m_State->face += count;
    for (uint32_t f = 0; f < count; ++f) ReadFaceRecord(list, f);
    // Faces that no material group lists keep the default material.
    CHUNKWALK walk(list, 8 + 8 * count);
    CHUNK child;
    while (walk.Next(&child))
        if (child.id == kMaterialGroup) ReadMaterialGroup(child);
    if (m_MappingPending) ApplyMapping(m_Object, m_PendingMapping);
    ComputeVertexNormals(m_Object);
    GenerateMapping(m_Object);
    CorrectUWrap(m_Object);
}

// A face whose corner lies outside the object's vertices cannot be drawn or
// morphed; such a file is refused.
void MESHREADER::ReadFaceRecord(const CHUNK& list, uint32_t index) {
    FACE& face = m_Object->faces[index];
    uint16_t field[4];
    for (int k = 0; k < 4; ++k) ReadU16(list, 8 + 8 * index + 2 * k, &field[k]);
    for (int k = 0; k < 3; ++k) {
        if (field[k] >= m_Object->vertexCount)
            RefuseFile(m_Reader, "face %u of object '%s' uses vertex %u of %u", index,
                       m_Object->name, field[k], m_Object->vertexCount);
        face.corner[k] = &m_Object->vertices[field[k]];
        face.cornerIndex[k] = field[k];
    }
    face.flags = field[3];
    face.material = &m_Scene->materials[0];
    ComputeFaceNormal(&face);
}

// The first material of the name, letter case counting; else the default.
MATERIAL* MESHREADER::FindMaterial(const char* name) {
    MATERIAL* material = m_Materials.Find(name);
    return material ? material : &m_Scene->materials[0];
}

// Face indices beyond the object's faces name no face and are ignored.
void MESHREADER::ReadMaterialGroup(const CHUNK& group) {
    char name[SCENE_NAME_SIZE];
    uint32_t offset = ReadName(group, 6, name, SCENE_NAME_SIZE);
    MATERIAL* material = FindMaterial(name);
    uint16_t announced = 0;
    ReadU16(group, offset, &announced);
    uint32_t count = FittingCount(group, offset + 2, 2, announced);
    for (uint32_t i = 0; i < count; ++i) {
        uint16_t face = 0;
        ReadU16(group, offset + 2 + 2 * i, &face);
        if (face < m_Object->faceCount) m_Object->faces[face].material = material;
    }
}

// A local frame chunk too short for its twelve floats is ignored.
void MESHREADER::ReadLocalFrame(const CHUNK& chunk) {
    float frame[12];
    if (!ReadFloats(chunk, 6, frame, 12)) return;
    ApplyLocalFrame(m_Object, m_VertexListRead ? m_Object->vertexCount : 0, frame);
}

// Truncated toward zero, low 8 bits, as a float: what an 8-bit colour
// component of value x * 255 holds. Done in floating point so that no value
// of the file can overflow an integer conversion.
float ColourByte(float fraction) {
    float whole = std::trunc(fraction * 255.0f);
    if (!std::isfinite(whole)) return 0;
    float low = std::fmod(whole, 256.0f);
    return low < 0 ? low + 256.0f : low;
}

void ReadLight(const CHUNK& body, LIGHT* light) {
    ReadVector(body, 6, &light->position);
    light->falloff = 45.0f;
    light->hotspot = 45.0f;
    CHUNKWALK walk(body, 18);
    CHUNK child;
    while (walk.Next(&child)) {
        if (child.id == kLightColour) {
            float colour[3];
            if (ReadFloats(child, 6, colour, 3))
                for (int k = 0; k < 3; ++k) light->colour[k] = ColourByte(colour[k]);
        } else if (child.id == kSpotLight) {
            light->spot = 1;
            ReadVector(child, 6, &light->target);
            ReadFloat(child, 18, &light->hotspot);
            ReadFloat(child, 22, &light->falloff);
        }
    }
}

void ReadCamera(const CHUNK& body, CAMERA* camera) {
    ReadVector(body, 6, &camera->position);
    ReadVector(body, 18, &camera->target);
    float bank = 0;
    ReadFloat(body, 30, &bank);
    camera->roll = bank * 0.017453292f;
    ReadFloat(body, 34, &camera->fov);
}

void FillEditor(const READER3DS& reader, const CHUNK& editor) {
    SCENE3DS* scene = reader.scene;
    FILLSTATE state;
    NAMEINDEX<MATERIAL> materials(scene->materials, scene->materialCount);
    CHUNKWALK walk(editor, 6);
    CHUNK child, body;
    char name[SCENE_NAME_SIZE];
    while (walk.Next(&child)) {
        if (child.id != kNamedObject) continue;
        switch (NamedObjectBody(child, name, &body)) {
            case kTriangleMesh: {
                OBJECT* object = &scene->objects[state.object++];
                CopyName(object->name, name);
                MESHREADER(reader, &state, materials, object).Read(body);
                break;
            }
            case kLight: {
                LIGHT* light = &scene->lights[state.light++];
                CopyName(light->name, name);
                ReadLight(body, light);
                break;
            }
            case kCamera: {
                CAMERA* camera = &scene->cameras[state.camera++];
                CopyName(camera->name, name);
                ReadCamera(body, camera);
                break;
            }
            default:
                break;
        }
    }
}

void Allocate(SCENE3DS* scene, const COUNTS& counts) {
    scene->objectCount = counts.objects;
    scene->lightCount = counts.lights;
    scene->cameraCount = counts.cameras;
    scene->vertexCount = counts.vertices;
    scene->faceCount = counts.faces;
    if (counts.objects) scene->objects = new OBJECT[counts.objects]();
    if (counts.lights) scene->lights = new LIGHT[counts.lights]();
    if (counts.cameras) scene->cameras = new CAMERA[counts.cameras]();
    if (counts.vertices) scene->vertices = new VERTEX[counts.vertices]();
    if (counts.faces) scene->faces = new FACE[counts.faces]();
    // An element whose node header is never read has no parent.
    for (uint32_t i = 0; i < counts.objects; ++i) scene->objects[i].parentId = -1;
}
}  // namespace

void ReadMeshData(READER3DS& reader) {
    CHUNK editor;
    if (!FindChunk(reader.top, kEditor, 0, &editor)) return;
    Allocate(reader.scene, CountEditor(editor));
    FillEditor(reader, editor);
    SCENE3DS* scene = reader.scene;
    for (uint32_t i = 0; i < scene->objectCount; ++i) ComputeBoundingBox(&scene->objects[i]);
}
