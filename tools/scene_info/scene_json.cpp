// The JSON form of scene-info: one object with the file, the frame count, the
// materials, objects, dummies, cameras, lights, nodes and, when asked for, the
// tracks with their keys. Vectors are in scene axes, as the engine holds them;
// matrices are sixteen numbers in MATRIX order; colours are 0..255.
#include <cmath>
#include <cstdint>

#include "scene/scene.h"
#include "tools/scene_info/scene_info.h"
#include "tools/scene_info/scene_tracks.h"

namespace {
// A non-finite component prints as null, through JsonNumber.
std::string JsonVector(const VECTOR& v) {
    return "[" + JsonNumber(v.x) + ", " + JsonNumber(v.y) + ", " + JsonNumber(v.z) + "]";
}

std::string JsonColour(bool present, const COLOUR& c) {
    if (!present) return "null";
    return "[" + std::to_string(ColourByte(c.r)) + ", " + std::to_string(ColourByte(c.g)) + ", " +
           std::to_string(ColourByte(c.b)) + "]";
}

// Without a frame nothing was evaluated: every object stands at the identity.
std::string JsonMatrix(const OBJECT& object, bool evaluated) {
    std::string out = "[";
    for (int i = 0; i < 16; ++i) {
        // i % 5 == 0 picks elements 0, 5, 10 and 15, the diagonal, giving the identity.
        float value = evaluated ? object.matrix.m[i] : (i % 5 == 0 ? 1.0f : 0.0f);
        out += (i ? ", " : "") + JsonNumber(value);
    }
    return out + "]";
}

std::string JsonBox(const OBJECT& object) {
    // A mesh with no vertices has no box worth showing, so it prints as null.
    if (object.vertexCount == 0) return "null";
    return "{\"min\": " + JsonVector(object.boxMinimum) + ", \"max\": " + JsonVector(object.boxMaximum) + "}";
}

void PrintObjects(FILE* out, const char* key, const OBJECT* objects, uint32_t count,
                  bool evaluated) {
    // Each entry after the first is preceded by a comma.
    fprintf(out, "  %s: [", JsonString(key).c_str());
    for (uint32_t i = 0; i < count; ++i) {
        const OBJECT& object = objects[i];
        fprintf(out,
                "%s\n    {\"name\": %s, \"vertices\": %u, \"faces\": %u, \"parent\": %d, "
                "\"box\": %s, \"matrix\": %s}",
                i ? "," : "", JsonString(object.name).c_str(), object.vertexCount,
                object.faceCount, object.parentId, JsonBox(object).c_str(),
                JsonMatrix(object, evaluated).c_str());
    }
    // A newline and indent come before the ']' only when entries were printed, so an empty list is
    // "[]". The trailing comma is always written because the cameras, lights and nodes follow.
    fprintf(out, "%s],\n", count ? "\n  " : "");
}

void PrintMaterials(FILE* out, const SCENE3DS* scene, const SCENEFACTS& facts) {
    fprintf(out, "  \"materials\": [");
    for (uint32_t i = 0; i < scene->materialCount; ++i) {
        const MATERIAL& material = scene->materials[i];
        std::string map = material.textureMap ? JsonString(material.textureMap) : "null";
        // Entry 0 is the engine's built-in default and keeps these all-false flags, so its colours
        // are null.
        MATERIALCOLOURS colours;  // the default material has none
        // Engine material i reads colour entry i - 1. Materials beyond the colour list also print
        // null colours.
        if (i > 0 && i - 1 < facts.colours.size()) colours = facts.colours[i - 1];
        fprintf(out,
                "%s\n    {\"name\": %s, \"texture_map\": %s, \"ambient\": %s, \"diffuse\": %s, "
                "\"specular\": %s}",
                i ? "," : "", JsonString(material.name).c_str(), map.c_str(),
                JsonColour(colours.hasAmbient, colours.ambient).c_str(),
                JsonColour(colours.hasDiffuse, colours.diffuse).c_str(),
                JsonColour(colours.hasSpecular, colours.specular).c_str());
    }
    // The closing is written the same way whether the list is empty or not.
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

void PrintLights(FILE* out, const SCENE3DS* scene, bool evaluated) {
    fprintf(out, "  \"lights\": [");
    for (uint32_t i = 0; i < scene->lightCount; ++i) {
        const LIGHT& light = scene->lights[i];
        float rgb[3];
        LightColour255(light, evaluated, rgb);
        // The three values go into a VECTOR only so that JsonVector can format them.
        VECTOR colour = {rgb[0], rgb[1], rgb[2]};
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

// "camera target" as "camera_target", the form of the other JSON words.
std::string JsonKind(const SCENE3DS* scene, const NODE& node) {
    // The kinds come from NodeKindName, with blanks changed to '_'.
    std::string kind = NodeKindName(scene, node);
    for (char& c : kind)
        if (c == ' ') c = '_';
    return JsonString(kind.c_str());
}

// A node's parent is the index of its parent node after PrepareScene, -1 for none.
void PrintNodes(FILE* out, const SCENE3DS* scene, bool more) {
    fprintf(out, "  \"nodes\": [");
    for (uint32_t i = 0; i < scene->nodeCount; ++i) {
        const NODE& node = scene->nodes[i];
        // Pointer difference within scene->nodes gives the parent's index.
        long parent = node.parent ? (long)(node.parent - scene->nodes) : -1;
        fprintf(out, "%s\n    {\"kind\": %s, \"element\": %s, \"parent\": %ld}", i ? "," : "",
                JsonKind(scene, node).c_str(), JsonString(ElementName(node)).c_str(), parent);
    }
    // more is true when a tracks key follows, so the comma is written only then. Otherwise nodes
    // is the last key of the object.
    fprintf(out, "%s]%s\n", scene->nodeCount ? "\n  " : "", more ? "," : "");
}

void PrintTracks(FILE* out, const SCENE3DS* scene) {
    // The tracks are listed in the order SceneTracks returns them, and each key's text comes from
    // KeyJson.
    std::vector<TRACKREF> tracks = SceneTracks(scene);
    fprintf(out, "  \"tracks\": [");
    for (size_t i = 0; i < tracks.size(); ++i) {
        const TRACKREF& ref = tracks[i];
        fprintf(out, "%s\n    {\"owner\": %s, \"track\": %s, \"flags\": %u, \"first_frame\": %s, \"keys\": [",
                i ? "," : "", JsonString(ref.owner).c_str(), JsonString(ref.what).c_str(),
                ref.track->m_Flags, JsonNumber(ref.track->m_FirstFrame).c_str());
        for (uint16_t k = 0; k < ref.track->m_KeyCount; ++k)
            fprintf(out, "%s\n      %s", k ? "," : "", KeyJson(ref, k).c_str());
        // A track with no keys prints "keys": [].
        fprintf(out, "%s]}", ref.track->m_KeyCount ? "\n    " : "");
    }
    fprintf(out, "%s]\n", tracks.empty() ? "" : "\n  ");
}
}  // namespace

// The keys are written in a fixed order, the same order the usage text gives.
void PrintJson(FILE* out, SCENE3DS* scene, const SCENEINFOOPTIONS& options,
               const SCENEFACTS& facts) {
    // problem is null only for a whole file. Otherwise it holds the same text that main prints to
    // standard error.
    std::string problem = facts.check.shape == FILE_WHOLE ? "null" : JsonString(facts.check.problem.c_str());
    std::string frame = options.hasFrame ? JsonNumber(options.frame) : "null";
    fprintf(out, "{\n  \"file\": %s,\n  \"problem\": %s,\n  \"frame_count\": %d,\n  \"frame\": %s,\n",
            JsonString(options.file).c_str(), problem.c_str(), scene->frameCount, frame.c_str());
    PrintMaterials(out, scene, facts);
    PrintObjects(out, "objects", scene->objects, scene->objectCount, options.hasFrame);
    PrintObjects(out, "dummies", scene->dummies, scene->dummyCount, options.hasFrame);
    PrintCameras(out, scene);
    // Light colours count as evaluated only when --frame ran UpdateScene.
    PrintLights(out, scene, options.hasFrame);
    PrintNodes(out, scene, options.tracks);
    if (options.tracks) PrintTracks(out, scene);
    fprintf(out, "}\n");
}
