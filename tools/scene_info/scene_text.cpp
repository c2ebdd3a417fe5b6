// The text form of scene-info: a summary for people checking an exported file.
#include <vector>

#include "scene/scene.h"
#include "tools/scene_info/scene_info.h"
#include "tools/scene_info/scene_tracks.h"

namespace {
// Formats a vector as "(x, y, z)", each part through Number; Triple below gives the same text for
// a plain array.
std::string VectorText(const VECTOR& v) {
    return "(" + Number(v.x) + ", " + Number(v.y) + ", " + Number(v.z) + ")";
}

// The array form is used for the colour from LightColour255 and the bounds from SceneBounds.
std::string Triple(const float v[3]) {
    return "(" + Number(v[0]) + ", " + Number(v[1]) + ", " + Number(v[2]) + ")";
}

// An absent colour prints as "none"; a present one prints as three whole numbers, one from
// ColourByte per channel.
std::string ColourText(bool present, const COLOUR& c) {
    if (!present) return "none";
    return "(" + std::to_string(ColourByte(c.r)) + ", " + std::to_string(ColourByte(c.g)) + ", " +
           std::to_string(ColourByte(c.b)) + ")";
}

void PrintMaterials(FILE* out, const SCENE3DS* scene, const SCENEFACTS& facts) {
    fprintf(out, "materials: %u\n", scene->materialCount);
    for (uint32_t i = 0; i < scene->materialCount; ++i) {
        const MATERIAL& m = scene->materials[i];
        fprintf(out, "  [%u] \"%s\"  map: %s  two-sided: %d  wire: %d\n", i, m.name,
                m.textureMap ? m.textureMap : "(none)", m.twoSided, m.wire);
        // Material 0 gets no colour line, and neither does any material past the colours in facts.
        // The i == 0 test comes first, so i - 1 never wraps below zero. Entry i - 1 belongs to
        // material i, so material 3 reads facts.colours[2].
        if (i == 0 || i - 1 >= facts.colours.size()) continue;  // the engine's own default
        const MATERIALCOLOURS& c = facts.colours[i - 1];
        fprintf(out, "      ambient %s  diffuse %s  specular %s\n",
                ColourText(c.hasAmbient, c.ambient).c_str(), ColourText(c.hasDiffuse, c.diffuse).c_str(),
                ColourText(c.hasSpecular, c.specular).c_str());
    }
}

void PrintObjects(FILE* out, const char* title, const OBJECT* objects, uint32_t count, bool boxes) {
    fprintf(out, "%s: %u\n", title, count);
    for (uint32_t i = 0; i < count; ++i) {
        const OBJECT& o = objects[i];
        fprintf(out, "  [%u] \"%s\"  vertices: %u  faces: %u  parent id: %d  pivot: %s\n", i,
                o.name, o.vertexCount, o.faceCount, o.parentId, VectorText(o.pivot).c_str());
        // Only objects ask for boxes (dummies pass false), and a mesh without vertices prints
        // none. The size is maximum minus minimum per axis: a box from (0, 0, 0) to (2, 4, 6)
        // prints size (2, 4, 6).
        if (!boxes || o.vertexCount == 0) continue;
        VECTOR size = {o.boxMaximum.x - o.boxMinimum.x, o.boxMaximum.y - o.boxMinimum.y,
                       o.boxMaximum.z - o.boxMinimum.z};
        fprintf(out, "      box: %s to %s  size: %s\n", VectorText(o.boxMinimum).c_str(),
                VectorText(o.boxMaximum).c_str(), VectorText(size).c_str());
    }
}

void PrintCamera(FILE* out, const CAMERA& c) {
    fprintf(out, "  \"%s\"  position: %s  target: %s  fov: %s  roll: %s\n", c.name,
            VectorText(c.position).c_str(), VectorText(c.target).c_str(), Number(c.fov).c_str(),
            Number(c.roll).c_str());
}

void PrintLight(FILE* out, const LIGHT& l, bool evaluated) {
    fprintf(out, "  \"%s\"  %s  position: %s", l.name, l.spot ? "spot" : "omni",
            VectorText(l.position).c_str());
    // Target, hotspot, falloff and roll are printed only for spotlights. The line ends only after
    // the colour, so an omni light's position runs straight into it.
    if (l.spot)
        fprintf(out, "  target: %s  hotspot: %s  falloff: %s  roll: %s", VectorText(l.target).c_str(),
                Number(l.hotspot).c_str(), Number(l.falloff).c_str(), Number(l.roll).c_str());
    float colour[3];
    // The summary passes whether a frame was asked for, and PrintEvaluated always passes true.
    LightColour255(l, evaluated, colour);
    fprintf(out, "  colour: %s\n", Triple(colour).c_str());
}

void PrintSubtree(FILE* out, const SCENE3DS* scene, const NODE& node, int depth,
                  std::vector<bool>* printed) {
    // The index is the node's offset in scene->nodes, so node must lie in that array. Marking it
    // before visiting children stops a parent cycle from recursing forever and prints a node
    // reached twice only once. The %*s pads the empty string to 2 * depth spaces, so a grandchild
    // gets four spaces after the leading two.
    size_t index = (size_t)(&node - scene->nodes);
    if ((*printed)[index]) return;
    (*printed)[index] = true;
    fprintf(out, "  %*s[%zu] %s \"%s\"\n", 2 * depth, "", index,
            NodeKindName(scene, node), ElementName(node));
    for (const NODE* child = node.firstChild; child; child = child->nextSibling)
        PrintSubtree(out, scene, *child, depth + 1, printed);
}

// Roots first with their subtrees; nodes caught in a parent cycle reach no root
// and are listed after them.
void PrintNodeTree(FILE* out, const SCENE3DS* scene) {
    fprintf(out, "nodes: %u\n", scene->nodeCount);
    std::vector<bool> printed(scene->nodeCount, false);
    for (uint32_t i = 0; i < scene->nodeCount; ++i)
        if (!scene->nodes[i].parent) PrintSubtree(out, scene, scene->nodes[i], 0, &printed);
    // Any node still unprinted after the root pass starts its own listing at depth 0. Its walk
    // stops at nodes already printed.
    for (uint32_t i = 0; i < scene->nodeCount; ++i)
        if (!printed[i]) PrintSubtree(out, scene, scene->nodes[i], 0, &printed);
}

void PrintTracks(FILE* out, const SCENE3DS* scene, bool keys) {
    std::vector<TRACKREF> tracks = SceneTracks(scene);
    fprintf(out, "tracks: %zu (last frame as held: float and rotation tracks start at 0)\n",
            tracks.size());
    for (const TRACKREF& ref : tracks) {
        const TRACK* t = ref.track;
        fprintf(out, "  \"%s\" %s: %s, first frame %s, last frame %s, flags 0x%04x\n", ref.owner,
                ref.what, Count(t->m_KeyCount, "key", "keys").c_str(), Number(t->m_FirstFrame).c_str(),
                Number(t->m_LastFrame).c_str(), t->m_Flags);
        if (!keys) continue;
        for (uint16_t k = 0; k < t->m_KeyCount; ++k) fprintf(out, "      %s\n", KeyText(ref, k).c_str());
    }
}

void PrintMatrices(FILE* out, const char* title, const OBJECT* objects, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        // The matrix is stored by columns with the translation in m[12] to m[14], so row r gathers
        // m[r], m[4 + r], m[8 + r] and m[12 + r]. Row 0 therefore ends with the x translation, and
        // each entry is right-aligned in twelve columns.
        const float* m = objects[i].matrix.m;
        fprintf(out, "  %s \"%s\" matrix (rows):\n", title, objects[i].name);
        for (int r = 0; r < 4; ++r)
            fprintf(out, "    %12s %12s %12s %12s\n", Number(m[r]).c_str(), Number(m[4 + r]).c_str(),
                    Number(m[8 + r]).c_str(), Number(m[12 + r]).c_str());
    }
}

void PrintEvaluated(FILE* out, const SCENE3DS* scene, float frame) {
    fprintf(out, "at frame %s:\n", Number(frame).c_str());
    float low[3], high[3];
    // The bounds line appears only when SceneBounds returns true; the matrices, cameras and lights
    // follow either way.
    if (SceneBounds(scene, low, high))
        fprintf(out, "  bounds of every mesh: %s to %s\n", Triple(low).c_str(), Triple(high).c_str());
    PrintMatrices(out, "object", scene->objects, scene->objectCount);
    PrintMatrices(out, "dummy", scene->dummies, scene->dummyCount);
    for (uint32_t i = 0; i < scene->cameraCount; ++i) PrintCamera(out, scene->cameras[i]);
    for (uint32_t i = 0; i < scene->lightCount; ++i) PrintLight(out, scene->lights[i], true);
}
}  // namespace

// The summary writes the file and frame count, then materials, objects with boxes, cameras,
// lights, dummies without boxes, the node tree and the tracks. The section at a frame comes last,
// and only when options.hasFrame is set.
void PrintSummary(FILE* out, SCENE3DS* scene, const SCENEINFOOPTIONS& options,
                  const SCENEFACTS& facts) {
    fprintf(out, "file: %s\nframe count: %d\n", options.file, scene->frameCount);
    PrintMaterials(out, scene, facts);
    PrintObjects(out, "objects", scene->objects, scene->objectCount, true);
    fprintf(out, "cameras: %u\n", scene->cameraCount);
    for (uint32_t i = 0; i < scene->cameraCount; ++i) PrintCamera(out, scene->cameras[i]);
    fprintf(out, "lights: %u\n", scene->lightCount);
    for (uint32_t i = 0; i < scene->lightCount; ++i) PrintLight(out, scene->lights[i], options.hasFrame);
    PrintObjects(out, "dummies", scene->dummies, scene->dummyCount, false);
    PrintNodeTree(out, scene);
    PrintTracks(out, scene, options.tracks);
    if (options.hasFrame) PrintEvaluated(out, scene, options.frame);
}
