// The JSON form of scene-info: one object with the file, the frame count, the
// materials, objects, dummies, cameras, lights and nodes. Vectors are in scene
// axes, as the engine holds them; matrices are sixteen numbers in MATRIX order.
#include <cmath>
#include <cstdint>

#include "scene/scene.h"
#include "tools/scene_info/scene_info.h"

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
    snprintf(text, sizeof text, "%.9g", value);
    return text;
}

namespace {
std::string JsonVector(const VECTOR& v) {
    return "[" + JsonNumber(v.x) + ", " + JsonNumber(v.y) + ", " + JsonNumber(v.z) + "]";
}

// Without a frame nothing was evaluated: every object stands at the identity.
std::string JsonMatrix(const OBJECT& object, bool evaluated) {
    std::string out = "[";
    for (int i = 0; i < 16; ++i) {
        float value = evaluated ? object.matrix.m[i] : (i % 5 == 0 ? 1.0f : 0.0f);
        out += (i ? ", " : "") + JsonNumber(value);
    }
    return out + "]";
}

void PrintObjects(FILE* out, const char* key, const OBJECT* objects, uint32_t count,
                  bool evaluated) {
    fprintf(out, "  %s: [", JsonString(key).c_str());
    for (uint32_t i = 0; i < count; ++i) {
        const OBJECT& object = objects[i];
        fprintf(out,
                "%s\n    {\"name\": %s, \"vertices\": %u, \"faces\": %u, \"parent\": %d, "
                "\"matrix\": %s}",
                i ? "," : "", JsonString(object.name).c_str(), object.vertexCount,
                object.faceCount, object.parentId, JsonMatrix(object, evaluated).c_str());
    }
    fprintf(out, "%s],\n", count ? "\n  " : "");
}

void PrintMaterials(FILE* out, const SCENE3DS* scene) {
    fprintf(out, "  \"materials\": [");
    for (uint32_t i = 0; i < scene->materialCount; ++i) {
        const MATERIAL& material = scene->materials[i];
        std::string map = material.textureMap ? JsonString(material.textureMap) : "null";
        fprintf(out, "%s\n    {\"name\": %s, \"texture_map\": %s}", i ? "," : "",
                JsonString(material.name).c_str(), map.c_str());
    }
    fprintf(out, "\n  ],\n");
}

void PrintCameras(FILE* out, const SCENE3DS* scene) {
    fprintf(out, "  \"cameras\": [");
    for (uint32_t i = 0; i < scene->cameraCount; ++i) {
        const CAMERA& camera = scene->cameras[i];
        fprintf(out,
                "%s\n    {\"name\": %s, \"position\": %s, \"target\": %s, \"fov\": %s, "
                "\"roll\": %s}",
                i ? "," : "", JsonString(camera.name).c_str(),
                JsonVector(camera.position).c_str(), JsonVector(camera.target).c_str(),
                JsonNumber(camera.fov).c_str(), JsonNumber(camera.roll).c_str());
    }
    fprintf(out, "%s],\n", scene->cameraCount ? "\n  " : "");
}

void PrintLights(FILE* out, const SCENE3DS* scene) {
    fprintf(out, "  \"lights\": [");
    for (uint32_t i = 0; i < scene->lightCount; ++i) {
        const LIGHT& light = scene->lights[i];
        VECTOR colour = {light.colour[0], light.colour[1], light.colour[2]};
        fprintf(out,
                "%s\n    {\"name\": %s, \"position\": %s, \"target\": %s, \"colour\": %s, "
                "\"spot\": %s, \"hotspot\": %s, \"falloff\": %s, \"roll\": %s}",
                i ? "," : "", JsonString(light.name).c_str(), JsonVector(light.position).c_str(),
                JsonVector(light.target).c_str(), JsonVector(colour).c_str(),
                light.spot ? "true" : "false", JsonNumber(light.hotspot).c_str(),
                JsonNumber(light.falloff).c_str(), JsonNumber(light.roll).c_str());
    }
    fprintf(out, "%s],\n", scene->lightCount ? "\n  " : "");
}

// A node's parent is the index of its parent node after PrepareScene, -1 for none.
void PrintNodes(FILE* out, const SCENE3DS* scene) {
    fprintf(out, "  \"nodes\": [");
    for (uint32_t i = 0; i < scene->nodeCount; ++i) {
        const NODE& node = scene->nodes[i];
        long parent = node.parent ? (long)(node.parent - scene->nodes) : -1;
        fprintf(out, "%s\n    {\"kind\": %d, \"element\": %s, \"parent\": %ld}", i ? "," : "",
                node.kind, JsonString(ElementName(node)).c_str(), parent);
    }
    fprintf(out, "%s]\n", scene->nodeCount ? "\n  " : "");
}
}  // namespace

void PrintJson(FILE* out, SCENE3DS* scene, const SCENEINFOOPTIONS& options) {
    fprintf(out, "{\n  \"file\": %s,\n  \"frame_count\": %d,\n", JsonString(options.file).c_str(),
            scene->frameCount);
    PrintMaterials(out, scene);
    PrintObjects(out, "objects", scene->objects, scene->objectCount, options.hasFrame);
    PrintObjects(out, "dummies", scene->dummies, scene->dummyCount, options.hasFrame);
    PrintCameras(out, scene);
    PrintLights(out, scene);
    PrintNodes(out, scene);
    fprintf(out, "}\n");
}
