// The scene records: everything the 3DS reader takes from one file (materials,
// meshes, cameras, lights, dummies, the keyframer hierarchy and its tracks) and
// the draw settings through which an effect tints, blends, wires or shakes a
// scene at run time.
//
// Every vector is held in scene axes: the file's (x, y, z) as (x, z, y).
// A scene is read by Load3DS, completed once by PrepareScene, evaluated by
// UpdateScene and drawn by DrawScene. The demo keeps its scenes for the life of
// the program; tools and tests may hand a scene back with FreeScene.
#pragma once

#include <cstdint>

#include "scene/maths.h"

class POSTRACK;
class ROTTRACK;
class FLOATTRACK;
class MORPHTRACK;

// Name fields hold at most 63 characters and a terminator; longer names in a
// file are cut.
enum { SCENE_NAME_SIZE = 64 };

// Limits of the model; a file beyond them is refused.
enum { MAX_MATERIAL_BLOCKS = 255, MAX_KEYFRAMER_NODES = 8192 };

// Node kinds. NODE_DUMMY_PENDING only exists while the keyframer is read.
enum {
    NODE_OBJECT = 1,  // mesh object or dummy
    NODE_CAMERA = 2,
    NODE_LIGHT = 3,   // omni or spot light
    NODE_CAMERA_TARGET = 4,
    NODE_LIGHT_TARGET = 5,
    NODE_DUMMY_PENDING = 6,
};

struct VERTEX {
    VECTOR position;      // drawn in the current frame; reset from the base each update
    VECTOR basePosition;  // in the object's own frame (local frame and pivot applied)
    VECTOR normal;        // only the generated mapping coordinates use it
    int32_t unmapped;     // 1 while no mapping coordinate of the file belongs to it
};

struct MATERIAL {
    char name[SCENE_NAME_SIZE];
    int32_t texture;   // GL texture name; -1 none; the default material keeps 0
    char* textureMap;  // owned file name of the texture map, or null
    int32_t twoSided;  // read and logged; drawing uses the scene's wire flag instead
    int32_t wire;
};

// Face flag bit that marks a face whose U coordinate wraps.
enum { FACE_WRAPS_U = 8 };

struct FACE {
    VERTEX* corner[3];  // a, b, c: within the owning object's vertex range
    MATERIAL* material;
    VECTOR normal;
    uint32_t cornerIndex[3];  // the file's indices, counted from the object's first vertex
    float mapping[3][2];      // (u, v) per corner, owned by this face alone
    uint32_t flags;           // the file's 16-bit face flags word
    int32_t drawn;            // scratch mark of the drawing pass
};

// A mesh object or a dummy (a dummy has no vertices and no faces).
struct OBJECT {
    char name[SCENE_NAME_SIZE];
    VERTEX* vertices;
    uint32_t vertexCount;
    FACE* faces;
    uint32_t faceCount;
    VECTOR boxMinimum, boxMaximum;
    float squaredRadius;  // the culling radius, deliberately not its square root
    VECTOR pivot;         // the node's pivot point, negated, in scene axes
    MATRIX matrix;        // transform in the current frame, hierarchy included
    POSTRACK* positionTrack;
    ROTTRACK* rotationTrack;
    POSTRACK* scaleTrack;
    MORPHTRACK* morphTrack;
    int16_t parentId;  // index of the parent's NODE, -1 for none
};

struct CAMERA {
    char name[SCENE_NAME_SIZE];
    VECTOR position;
    VECTOR target;
    float fov;   // degrees, as SetCamera takes it
    float roll;  // as SetCamera takes it
    POSTRACK* positionTrack;
    FLOATTRACK* fovTrack;
    FLOATTRACK* rollTrack;
    POSTRACK* targetTrack;  // from the camera's target node
};

struct LIGHT {
    char name[SCENE_NAME_SIZE];
    float colour[3];  // 0 to 255 as loaded; fractions of 1 once a colour track ran
    VECTOR position;
    VECTOR target;  // spot lights
    int16_t spot;   // 1 spot, 0 omni
    float falloff, roll, hotspot;
    POSTRACK* positionTrack;
    POSTRACK* colourTrack;
    FLOATTRACK* falloffTrack;
    FLOATTRACK* hotspotTrack;
    FLOATTRACK* rollTrack;
    POSTRACK* targetTrack;
};

struct NODE {
    // The element the node animates; exactly one is set: object for kind 1 (mesh
    // object or dummy), camera for kinds 2 and 4, light for kinds 3 and 5.
    OBJECT* object;
    CAMERA* camera;
    LIGHT* light;
    int32_t kind;
    NODE* parent;
    NODE* firstChild;
    NODE* nextSibling;  // children of one node, in node-array order
};

// What an effect changes between frames to fade, tint, blend, wire or shake a scene.
struct DRAWSETTINGS {
    float colour[4];
    uint8_t blend;
    uint8_t wire;
    float fovAddition;    // degrees added to the camera's fov when drawing
    VECTOR cameraOffset;  // added to the camera's position and target when drawing
};

struct SCENE3DS {
    char name[SCENE_NAME_SIZE];  // the file name handed to Load3DS
    MATERIAL* materials;         // entry 0: the built-in "default"
    uint32_t materialCount;
    VERTEX* vertices;  // all meshes' vertices, object after object
    uint32_t vertexCount;
    FACE* faces;  // all meshes' faces, object after object
    uint32_t faceCount;
    OBJECT* objects;
    uint32_t objectCount;
    LIGHT* lights;
    uint32_t lightCount;
    CAMERA* cameras;
    uint32_t cameraCount;
    OBJECT* dummies;
    uint32_t dummyCount;
    NODE* nodes;
    uint32_t nodeCount;
    int32_t frameCount;  // end - start + 1 of the segment chunk; 0 without one
    DRAWSETTINGS drawSettings;
};

// Reads a 3DS file (a plain file when archive is null, else an archive member).
SCENE3DS* Load3DS(const char* fileName, const char* archiveName);

// Completes a loaded scene: draw settings, pivot shift, hierarchy links, culling
// radii and, on the OpenGL device (kind 256), the material textures.
void PrepareScene(SCENE3DS* scene, int32_t deviceKind);

// The first camera, in array order, whose name equals name exactly.
CAMERA* FindCamera(SCENE3DS* scene, const char* name);
// The same lookup for lights, mesh objects and dummies.
LIGHT* FindLight(SCENE3DS* scene, const char* name);
OBJECT* FindObject(SCENE3DS* scene, const char* name);
OBJECT* FindDummy(SCENE3DS* scene, const char* name);

// The name of the element a node animates.
const char* ElementName(const NODE& node);

// Releases a scene with its arrays, strings and tracks. The demo never calls it;
// tools, tests and benchmarks that load many scenes do.
void FreeScene(SCENE3DS* scene);
