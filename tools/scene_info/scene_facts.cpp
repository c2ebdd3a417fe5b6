// Shared by the text and JSON forms of scene-info: numbers and counts as
// people read them, node kinds by name, light colours in one unit, the bounds
// of the scene.
#include <cmath>
#include <cstdint>

#include "scene/scene.h"
#include "tools/scene_info/scene_info.h"

std::string Number(float value) {
    char text[32];
    // value == 0 is also true for -0, which is replaced by +0 before formatting.
    snprintf(text, sizeof text, "%g", value == 0 ? 0.0f : value);  // -0 prints as 0
    return text;
}

std::string Count(unsigned long count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string JsonString(const char* text) {
    std::string out = "\"";
    for (const unsigned char* p = (const unsigned char*)text; *p; ++p) {
        char escaped[8];
        if (*p == '"' || *p == '\\') {
            out += '\\';
            out += (char)*p;
        } else if (*p < 0x20 || *p >= 0x7F) {
            snprintf(escaped, sizeof escaped, "\\u%04x", *p);
            out += escaped;
        } else {
            out += (char)*p;
        }
    }
    return out + "\"";
}

std::string JsonNumber(float value) {
    if (!std::isfinite(value)) return "null";
    char text[32];
    // Nine significant digits are enough for the printed value to read back as the same float.
    snprintf(text, sizeof text, "%.9g", value == 0 ? 0.0f : value);
    return text;
}

const char* NodeKindName(const SCENE3DS* scene, const NODE& node) {
    switch (node.kind) {
        case NODE_OBJECT: {
            const OBJECT* object = node.object;
            // Objects and dummies share NODE_OBJECT, so a dummy is recognised by its pointer lying
            // inside the scene's dummies array.
            bool dummy = scene->dummies && object >= scene->dummies &&
                         object < scene->dummies + scene->dummyCount;
            return dummy ? "dummy" : "object";
        }
        case NODE_CAMERA: return "camera";
        case NODE_LIGHT: return "light";
        case NODE_CAMERA_TARGET: return "camera target";
        case NODE_LIGHT_TARGET: return "light target";
        default: return "unknown";
    }
}

void LightColour255(const LIGHT& light, bool evaluated, float out[3]) {
    // Loaded colours are already on the 0..255 scale and are passed through unchanged. Only after
    // evaluation with a colour track are the values fractions of 1: 0.5 gives 127.5.
    float scale = evaluated && light.colourTrack ? 255.0f : 1.0f;
    for (int i = 0; i < 3; ++i) out[i] = light.colour[i] * scale;
}

// Only scene->objects is scanned, so dummies never count. Objects with no vertices are skipped,
// and the first transformed corner seeds both low and high.
bool SceneBounds(const SCENE3DS* scene, float low[3], float high[3]) {
    bool found = false;
    for (uint32_t i = 0; i < scene->objectCount; ++i) {
        const OBJECT& object = scene->objects[i];
        if (object.vertexCount == 0) continue;
        const VECTOR& a = object.boxMinimum;
        const VECTOR& b = object.boxMaximum;
        const float* m = object.matrix.m;
        for (int corner = 0; corner < 8; ++corner) {
            // Bits 0, 1 and 2 of corner pick the maximum or minimum on x, y and z, which covers
            // all 8 box corners.
            float x = corner & 1 ? b.x : a.x, y = corner & 2 ? b.y : a.y, z = corner & 4 ? b.z : a.z;
            for (int r = 0; r < 3; ++r) {
                // The matrix is read with element column*4 + row, so m[12 + r] is the translation
                // row r.
                float p = m[r] * x + m[4 + r] * y + m[8 + r] * z + m[12 + r];
                low[r] = found ? std::fmin(low[r], p) : p;
                high[r] = found ? std::fmax(high[r], p) : p;
            }
            found = true;
        }
    }
    return found;
}
