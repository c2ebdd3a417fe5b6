// The text form of scene-info: a summary for people checking an exported file.
#include <vector>

#include "anim/track.h"
#include "scene/scene.h"
#include "tools/scene_info/scene_info.h"

namespace {
const char* KindName(int32_t kind) {
    switch (kind) {
        case NODE_OBJECT: return "object";
        case NODE_CAMERA: return "camera";
        case NODE_LIGHT: return "light";
        case NODE_CAMERA_TARGET: return "camera target";
        case NODE_LIGHT_TARGET: return "light target";
        default: return "?";
    }
}

void PrintVector(FILE* out, const VECTOR& v) { fprintf(out, "(%g, %g, %g)", v.x, v.y, v.z); }

void PrintMaterials(FILE* out, const SCENE3DS* scene) {
    fprintf(out, "materials: %u\n", scene->materialCount);
    for (uint32_t i = 0; i < scene->materialCount; ++i) {
        const MATERIAL& m = scene->materials[i];
        fprintf(out, "  [%u] \"%s\"  map: %s  two-sided: %d  wire: %d\n", i, m.name,
                m.textureMap ? m.textureMap : "(none)", m.twoSided, m.wire);
    }
}

void PrintObjects(FILE* out, const char* title, const OBJECT* objects, uint32_t count) {
    fprintf(out, "%s: %u\n", title, count);
    for (uint32_t i = 0; i < count; ++i) {
        const OBJECT& o = objects[i];
        fprintf(out, "  [%u] \"%s\"  vertices: %u  faces: %u  parent id: %d  pivot: ", i, o.name,
                o.vertexCount, o.faceCount, o.parentId);
        PrintVector(out, o.pivot);
        fprintf(out, "\n");
    }
}

void PrintCamera(FILE* out, const CAMERA& c) {
    fprintf(out, "  \"%s\"  position: ", c.name);
    PrintVector(out, c.position);
    fprintf(out, "  target: ");
    PrintVector(out, c.target);
    fprintf(out, "  fov: %g  roll: %g\n", c.fov, c.roll);
}

void PrintLight(FILE* out, const LIGHT& l) {
    fprintf(out, "  \"%s\"  %s  position: ", l.name, l.spot ? "spot" : "omni");
    PrintVector(out, l.position);
    if (l.spot) {
        fprintf(out, "  target: ");
        PrintVector(out, l.target);
        fprintf(out, "  hotspot: %g  falloff: %g  roll: %g", l.hotspot, l.falloff, l.roll);
    }
    fprintf(out, "  colour: (%g, %g, %g)\n", l.colour[0], l.colour[1], l.colour[2]);
}

void PrintSubtree(FILE* out, const NODE* nodes, const NODE& node, int depth,
                  std::vector<bool>* printed) {
    size_t index = (size_t)(&node - nodes);
    if ((*printed)[index]) return;
    (*printed)[index] = true;
    fprintf(out, "  %*s[%zu] %s \"%s\"\n", 2 * depth, "", index, KindName(node.kind),
            ElementName(node));
    for (const NODE* child = node.firstChild; child; child = child->nextSibling)
        PrintSubtree(out, nodes, *child, depth + 1, printed);
}

// Roots first with their subtrees; nodes caught in a parent cycle reach no root
// and are listed after them.
void PrintNodeTree(FILE* out, const SCENE3DS* scene) {
    fprintf(out, "nodes: %u\n", scene->nodeCount);
    std::vector<bool> printed(scene->nodeCount, false);
    for (uint32_t i = 0; i < scene->nodeCount; ++i)
        if (!scene->nodes[i].parent) PrintSubtree(out, scene->nodes, scene->nodes[i], 0, &printed);
    for (uint32_t i = 0; i < scene->nodeCount; ++i)
        if (!printed[i]) PrintSubtree(out, scene->nodes, scene->nodes[i], 0, &printed);
}

void PrintTrack(FILE* out, const char* owner, const char* what, const TRACK* track) {
    if (!track) return;
    fprintf(out, "  \"%s\" %s: %u keys, first frame %g, last frame %g, flags 0x%04x\n", owner,
            what, track->m_KeyCount, track->m_FirstFrame, track->m_LastFrame, track->m_Flags);
}

void PrintObjectTracks(FILE* out, const OBJECT* objects, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        const OBJECT& o = objects[i];
        PrintTrack(out, o.name, "position", o.positionTrack);
        PrintTrack(out, o.name, "rotation", o.rotationTrack);
        PrintTrack(out, o.name, "scale", o.scaleTrack);
        PrintTrack(out, o.name, "morph", o.morphTrack);
    }
}

void PrintTracks(FILE* out, const SCENE3DS* scene) {
    fprintf(out, "tracks (last frame as held: float and rotation tracks start at 0):\n");
    PrintObjectTracks(out, scene->objects, scene->objectCount);
    PrintObjectTracks(out, scene->dummies, scene->dummyCount);
    for (uint32_t i = 0; i < scene->cameraCount; ++i) {
        const CAMERA& c = scene->cameras[i];
        PrintTrack(out, c.name, "position", c.positionTrack);
        PrintTrack(out, c.name, "target", c.targetTrack);
        PrintTrack(out, c.name, "fov", c.fovTrack);
        PrintTrack(out, c.name, "roll", c.rollTrack);
    }
    for (uint32_t i = 0; i < scene->lightCount; ++i) {
        const LIGHT& l = scene->lights[i];
        PrintTrack(out, l.name, "position", l.positionTrack);
        PrintTrack(out, l.name, "target", l.targetTrack);
        PrintTrack(out, l.name, "colour", l.colourTrack);
        PrintTrack(out, l.name, "hotspot", l.hotspotTrack);
        PrintTrack(out, l.name, "falloff", l.falloffTrack);
        PrintTrack(out, l.name, "roll", l.rollTrack);
    }
}

void PrintMatrices(FILE* out, const char* title, const OBJECT* objects, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        const float* m = objects[i].matrix.m;
        fprintf(out, "  %s \"%s\" matrix (rows):\n", title, objects[i].name);
        for (int r = 0; r < 4; ++r)
            fprintf(out, "    %12g %12g %12g %12g\n", m[r], m[4 + r], m[8 + r], m[12 + r]);
    }
}
}  // namespace

void PrintSummary(FILE* out, SCENE3DS* scene, const SCENEINFOOPTIONS& options) {
    fprintf(out, "file: %s\nframe count: %d\n", options.file, scene->frameCount);
    PrintMaterials(out, scene);
    PrintObjects(out, "objects", scene->objects, scene->objectCount);
    fprintf(out, "cameras: %u\n", scene->cameraCount);
    for (uint32_t i = 0; i < scene->cameraCount; ++i) PrintCamera(out, scene->cameras[i]);
    fprintf(out, "lights: %u\n", scene->lightCount);
    for (uint32_t i = 0; i < scene->lightCount; ++i) PrintLight(out, scene->lights[i]);
    PrintObjects(out, "dummies", scene->dummies, scene->dummyCount);
    PrintNodeTree(out, scene);
    PrintTracks(out, scene);
    if (!options.hasFrame) return;
    fprintf(out, "at frame %g:\n", options.frame);
    PrintMatrices(out, "object", scene->objects, scene->objectCount);
    PrintMatrices(out, "dummy", scene->dummies, scene->dummyCount);
    for (uint32_t i = 0; i < scene->cameraCount; ++i) PrintCamera(out, scene->cameras[i]);
    for (uint32_t i = 0; i < scene->lightCount; ++i) PrintLight(out, scene->lights[i]);
}
