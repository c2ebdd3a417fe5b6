// The tracks of a scene and their keys as text and JSON.
#include "tools/scene_info/scene_tracks.h"

#include "scene/scene.h"
#include "tools/scene_info/scene_info.h"

namespace {
// Null tracks are skipped, so the list holds only tracks that exist. Owner and what are kept as
// pointers, so the list stays good only while the scene and those strings live.
void Add(std::vector<TRACKREF>* list, const char* owner, const char* what, TRACKVALUE value,
         const TRACK* track) {
    if (track) list->push_back({owner, what, value, track});
}

// Each object adds up to four entries, in the order position, rotation, scale, morph; dummies go
// through the same code.
void AddObjects(std::vector<TRACKREF>* list, const OBJECT* objects, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        const OBJECT& o = objects[i];
        Add(list, o.name, "position", TRACK_VECTOR, o.positionTrack);
        Add(list, o.name, "rotation", TRACK_ROTATION, o.rotationTrack);
        Add(list, o.name, "scale", TRACK_VECTOR, o.scaleTrack);
        Add(list, o.name, "morph", TRACK_MORPH, o.morphTrack);
    }
}

struct SPLINE {
    float tension, continuity, bias, easeTo, easeFrom;
};

// This works for any key type with the five spline fields, which each of the four key types used
// in PartsOf has.
template <class KEY>
SPLINE SplineOf(const KEY& key) {
    return {key.tension, key.continuity, key.bias, key.easeTo, key.easeFrom};
}

// The key's frame, its value as text and as JSON, and its spline parameters.
struct KEYPARTS {
    // These zero defaults are what a key comes out as when its value kind matches no case of the
    // switch.
    float frame = 0;
    std::string text, json;
    SPLINE spline = {0, 0, 0, 0, 0};
};

std::string VectorText(const VECTOR& v, float scale) {
    return "(" + Number(v.x * scale) + ", " + Number(v.y * scale) + ", " + Number(v.z * scale) + ")";
}

std::string VectorJson(const VECTOR& v, float scale) {
    return "[" + JsonNumber(v.x * scale) + ", " + JsonNumber(v.y * scale) + ", " +
           JsonNumber(v.z * scale) + "]";
}

// The track is cast to the type that ref.value names, so the two must agree. The index must be
// below the track's key count, as the printing loops keep it.
KEYPARTS PartsOf(const TRACKREF& ref, uint16_t index) {
    KEYPARTS parts;
    switch (ref.value) {
        case TRACK_VECTOR:
        case TRACK_COLOUR: {
            const POSKEY& key = static_cast<const POSTRACK*>(ref.track)->m_Keys[index];
            // Light colours are scaled from fractions of 1 to 0..255, so 0.5 shows as 127.5;
            // positions, scales and targets keep scale 1.
            float scale = ref.value == TRACK_COLOUR ? 255.0f : 1.0f;
            parts = {key.frame, VectorText(key.value, scale), VectorJson(key.value, scale), SplineOf(key)};
            break;
        }
        case TRACK_ROTATION: {
            const ROTKEY& key = static_cast<const ROTTRACK*>(ref.track)->m_Keys[index];
            parts.frame = key.frame;
            // The angle is shown in radians and in degrees: 1.5708 rad comes to about 90 degrees.
            parts.text = Number(key.angle) + " rad (" + Number(key.angle * 57.29577951f) +
                         " degrees) about " + VectorText(key.axis, 1);
            parts.json = "{\"angle\": " + JsonNumber(key.angle) + ", \"axis\": " +
                         VectorJson(key.axis, 1) + "}";
            parts.spline = SplineOf(key);
            break;
        }
        case TRACK_FLOAT: {
            const FLOATKEY& key = static_cast<const FLOATTRACK*>(ref.track)->m_Keys[index];
            parts = {key.frame, Number(key.value), JsonNumber(key.value), SplineOf(key)};
            break;
        }
        case TRACK_MORPH: {
            const MORPHKEY& key = static_cast<const MORPHTRACK*>(ref.track)->m_Keys[index];
            // A key with a null name prints as an empty quoted string, in both the text and the
            // JSON.
            const char* name = key.name ? key.name : "";
            parts = {key.frame, std::string("\"") + name + "\"", JsonString(name), SplineOf(key)};
            break;
        }
    }
    return parts;
}
}  // namespace

// Objects and dummies come first. Each camera then adds position, target, fov and roll, and each
// light adds position, target, colour, hotspot, falloff and roll, in those orders.
std::vector<TRACKREF> SceneTracks(const SCENE3DS* scene) {
    std::vector<TRACKREF> list;
    AddObjects(&list, scene->objects, scene->objectCount);
    AddObjects(&list, scene->dummies, scene->dummyCount);
    for (uint32_t i = 0; i < scene->cameraCount; ++i) {
        const CAMERA& c = scene->cameras[i];
        Add(&list, c.name, "position", TRACK_VECTOR, c.positionTrack);
        Add(&list, c.name, "target", TRACK_VECTOR, c.targetTrack);
        Add(&list, c.name, "fov", TRACK_FLOAT, c.fovTrack);
        Add(&list, c.name, "roll", TRACK_FLOAT, c.rollTrack);
    }
    for (uint32_t i = 0; i < scene->lightCount; ++i) {
        const LIGHT& l = scene->lights[i];
        Add(&list, l.name, "position", TRACK_VECTOR, l.positionTrack);
        Add(&list, l.name, "target", TRACK_VECTOR, l.targetTrack);
        Add(&list, l.name, "colour", TRACK_COLOUR, l.colourTrack);
        Add(&list, l.name, "hotspot", TRACK_FLOAT, l.hotspotTrack);
        Add(&list, l.name, "falloff", TRACK_FLOAT, l.falloffTrack);
        Add(&list, l.name, "roll", TRACK_FLOAT, l.rollTrack);
    }
    return list;
}

std::string KeyText(const TRACKREF& ref, uint16_t index) {
    KEYPARTS parts = PartsOf(ref, index);
    std::string text = "frame " + Number(parts.frame) + ": " + parts.text;
    const SPLINE& s = parts.spline;
    // The spline part is appended only when some parameter is nonzero, so a plain key reads "frame
    // 10: (1, 2, 3)".
    if (s.tension || s.continuity || s.bias || s.easeTo || s.easeFrom)
        text += "  tension " + Number(s.tension) + ", continuity " + Number(s.continuity) +
                ", bias " + Number(s.bias) + ", ease to " + Number(s.easeTo) + ", ease from " +
                Number(s.easeFrom);
    return text;
}

std::string KeyJson(const TRACKREF& ref, uint16_t index) {
    KEYPARTS parts = PartsOf(ref, index);
    const SPLINE& s = parts.spline;
    // Unlike the text form, the JSON always carries all five spline parameters, zero or not.
    return "{\"frame\": " + JsonNumber(parts.frame) + ", \"value\": " + parts.json +
           ", \"tension\": " + JsonNumber(s.tension) + ", \"continuity\": " +
           JsonNumber(s.continuity) + ", \"bias\": " + JsonNumber(s.bias) + ", \"ease_to\": " +
           JsonNumber(s.easeTo) + ", \"ease_from\": " + JsonNumber(s.easeFrom) + "}";
}
