// A small 3DS writer: describe a scene with these records and Write3DS turns it
// into the editor and keyframer chunks that Load3DS reads. Every vector is given
// in the file's axes (x, y, z), as a modelling package would write it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Spline parameters of a key. A flag bit is written for every parameter that is
// not 0; extraFlags adds bits 5 to 15, each carrying a float (0) that readers skip.
struct W3DSSPLINE {
    float tension = 0, continuity = 0, bias = 0, easeTo = 0, easeFrom = 0;
    uint16_t extraFlags = 0;
};

// Keys take their spline parameters last, so that {frame, value} is a plain key.
struct W3DSFLOATKEY {
    W3DSFLOATKEY(uint32_t frame_, float value_, W3DSSPLINE spline_ = {})
        : frame(frame_), value(value_), spline(spline_) {}
    uint32_t frame;
    float value;
    W3DSSPLINE spline;
};

struct W3DSVECTORKEY {  // positions, scales and colours
    W3DSVECTORKEY(uint32_t frame_, float x_, float y_, float z_, W3DSSPLINE spline_ = {})
        : frame(frame_), x(x_), y(y_), z(z_), spline(spline_) {}
    uint32_t frame;
    float x, y, z;
    W3DSSPLINE spline;
};

struct W3DSROTKEY {  // angle in radians about an axis, relative to the key before
    W3DSROTKEY(uint32_t frame_, float angle_, float x_, float y_, float z_,
               W3DSSPLINE spline_ = {})
        : frame(frame_), angle(angle_), x(x_), y(y_), z(z_), spline(spline_) {}
    uint32_t frame;
    float angle, x, y, z;
    W3DSSPLINE spline;
};

struct W3DSMORPHKEY {
    W3DSMORPHKEY(uint32_t frame_, std::string target_, W3DSSPLINE spline_ = {})
        : frame(frame_), target(std::move(target_)), spline(spline_) {}
    uint32_t frame;
    std::string target;  // the mesh whose shape the object takes at this key
    W3DSSPLINE spline;
};

// A track is written when it has keys. flags bits 0 and 1: 3 looping, 2 repeating.
template <class KEY>
struct W3DSTRACK {
    uint16_t flags = 0;
    std::vector<KEY> keys;
};

struct W3DSMATERIAL {
    W3DSMATERIAL() = default;
    W3DSMATERIAL(std::string name_, std::string textureMap_ = "", bool twoSided_ = false,
                 bool wire_ = false)
        : name(std::move(name_)), textureMap(std::move(textureMap_)), twoSided(twoSided_),
          wire(wire_) {}
    std::string name;
    std::string textureMap;  // written when not empty
    bool twoSided = false;
    bool wire = false;
};

struct W3DSFACE {
    W3DSFACE(uint16_t a_, uint16_t b_, uint16_t c_, uint16_t flags_ = 0)
        : a(a_), b(b_), c(c_), flags(flags_) {}
    uint16_t a, b, c;
    uint16_t flags;  // 8: the face's U coordinate wraps
};

struct W3DSGROUP {
    std::string material;
    std::vector<uint16_t> faces;
};

struct W3DSMESH {
    std::string name;
    std::vector<std::array<float, 3>> vertices;
    std::vector<W3DSFACE> faces;
    std::vector<W3DSGROUP> groups;
    std::vector<std::array<float, 2>> mapping;  // one (u, v) per vertex; written when not empty
    bool mappingAfterFaces = false;             // else it comes before the face list
    bool hasLocalFrame = false;
    float localFrame[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};  // X, Y, Z axes, origin
};

struct W3DSCAMERA {
    std::string name;
    float position[3] = {0, 0, 0};
    float target[3] = {0, 0, 1};
    float bank = 0;  // degrees
    float lens = 45;
};

struct W3DSLIGHT {
    std::string name;
    float position[3] = {0, 0, 0};
    float colour[3] = {1, 1, 1};  // 0 to 1
    bool spot = false;
    float target[3] = {0, 0, 0};  // spot lights
    float hotspot = 45, falloff = 45;
};

// Keyframer node chunk ids.
enum {
    W3DS_OBJECT_NODE = 0xB002,  // a mesh object, or a dummy named "$$$DUMMY"
    W3DS_CAMERA_NODE = 0xB003,
    W3DS_CAMERA_TARGET_NODE = 0xB004,
    W3DS_OMNI_LIGHT_NODE = 0xB005,
    W3DS_LIGHT_TARGET_NODE = 0xB006,
    W3DS_SPOT_LIGHT_NODE = 0xB007,
};

struct W3DSNODE {
    uint16_t chunkId = W3DS_OBJECT_NODE;
    std::string name;      // the element's name; "$$$DUMMY" for a dummy
    std::string instance;  // instance name (0xB011), written when not empty
    int16_t parent = -1;   // index of the parent node among the node chunks
    bool hasPivot = false;
    float pivot[3] = {0, 0, 0};
    // Written in chunk-id order: position 0xB020, rotation 0xB021, scale 0xB022,
    // fov 0xB023, roll 0xB024, colour 0xB025, morph 0xB026, hotspot 0xB027,
    // falloff 0xB028. A target node's target positions go in position.
    W3DSTRACK<W3DSVECTORKEY> position;
    W3DSTRACK<W3DSROTKEY> rotation;
    W3DSTRACK<W3DSVECTORKEY> scale;
    W3DSTRACK<W3DSFLOATKEY> fov;
    W3DSTRACK<W3DSFLOATKEY> roll;
    W3DSTRACK<W3DSVECTORKEY> colour;
    W3DSTRACK<W3DSMORPHKEY> morph;
    W3DSTRACK<W3DSFLOATKEY> hotspot;
    W3DSTRACK<W3DSFLOATKEY> falloff;
};

struct W3DSSCENE {
    std::vector<W3DSMATERIAL> materials;
    std::vector<W3DSMESH> meshes;
    std::vector<W3DSLIGHT> lights;
    std::vector<W3DSCAMERA> cameras;
    std::vector<W3DSNODE> nodes;
    bool hasSegment = false;
    uint32_t segmentStart = 0, segmentEnd = 0;
};

// The whole file. The keyframer section is written when there are nodes or a
// segment; every node also gets a node id chunk (0xB030) with its index.
std::vector<uint8_t> Write3DS(const W3DSSCENE& scene);
// Write3DS into a file; false when it cannot be written.
bool Save3DS(const W3DSSCENE& scene, const char* path);
