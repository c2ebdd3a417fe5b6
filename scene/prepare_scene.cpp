// PrepareScene: completes a loaded scene once, before its first update.
#include <cstring>
#include <vector>

#include "engine/sysmain.h"
#include "image/texture_manager.h"
#include "scene/scene.h"

namespace {
const char kDataArchive[] = "vexdata.ork";

void ResetDrawSettings(DRAWSETTINGS* settings) {
    *settings = DRAWSETTINGS();
    for (float& channel : settings->colour) channel = 1.0f;
}

VECTOR Add(const VECTOR& a, const VECTOR& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

// The stored pivot is the negated file pivot: adding it moves the pivot point
// to the object's origin.
void ShiftToPivot(OBJECT* object) {
    for (uint32_t v = 0; v < object->vertexCount; ++v)
        object->vertices[v].basePosition = Add(object->vertices[v].basePosition, object->pivot);
    object->boxMinimum = Add(object->boxMinimum, object->pivot);
    object->boxMaximum = Add(object->boxMaximum, object->pivot);
}

// Only an object or dummy node can parent, and only an object or dummy node
// has a parent; an id outside the table gives none.
NODE* ParentOf(SCENE3DS* scene, const NODE& node) {
    if (node.kind != NODE_OBJECT || !node.object) return nullptr;
    int32_t id = node.object->parentId;
    if (id < 0 || (uint32_t)id >= scene->nodeCount) return nullptr;
    NODE* parent = &scene->nodes[id];
    return parent->kind == NODE_OBJECT ? parent : nullptr;
}

void LinkHierarchy(SCENE3DS* scene) {
    for (uint32_t i = 0; i < scene->nodeCount; ++i) {
        NODE& node = scene->nodes[i];
        node.parent = ParentOf(scene, node);
        node.firstChild = node.nextSibling = nullptr;
    }
    std::vector<NODE*> lastChild(scene->nodeCount, nullptr);
    for (uint32_t i = 0; i < scene->nodeCount; ++i) {
        NODE* node = &scene->nodes[i];
        if (!node->parent) continue;
        size_t parentIndex = (size_t)(node->parent - scene->nodes);
        if (lastChild[parentIndex])
            lastChild[parentIndex]->nextSibling = node;
        else
            node->parent->firstChild = node;
        lastChild[parentIndex] = node;
    }
}

void LogHierarchy(SCENE3DS* scene) {
    g_Engine->Log("\n\n\n  Hierarchy tree:");
    for (uint32_t i = 0; i < scene->nodeCount; ++i) {
        const NODE& node = scene->nodes[i];
        for (const NODE* child = node.firstChild; child; child = child->nextSibling)
            g_Engine->Log("Element %s influence to a %s", ElementName(node), ElementName(*child));
    }
}

float SquaredLength(const VECTOR& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

void LoadMaterialTextures(SCENE3DS* scene, int32_t deviceKind) {
    for (uint32_t m = 0; m < scene->materialCount; ++m) {
        MATERIAL& material = scene->materials[m];
        if (strcmp(material.name, "default") == 0) continue;
        if (deviceKind != DEVICE_OPENGL) {
            material.texture = -1;
            continue;
        }
        // The record only receives the texture's details; nothing reads it later.
        TEXTUREINFO info;
        material.texture = g_Engine->LoadTexture(material.textureMap, kDataArchive, &info, 0);
    }
}
}  // namespace

void PrepareScene(SCENE3DS* scene, int32_t deviceKind) {
    ResetDrawSettings(&scene->drawSettings);
    for (uint32_t i = 0; i < scene->objectCount; ++i) ShiftToPivot(&scene->objects[i]);
    LinkHierarchy(scene);
    LogHierarchy(scene);
    for (uint32_t i = 0; i < scene->objectCount; ++i) {
        OBJECT& object = scene->objects[i];
        float low = SquaredLength(object.boxMinimum), high = SquaredLength(object.boxMaximum);
        object.squaredRadius = low > high ? low : high;
    }
    LoadMaterialTextures(scene, deviceKind);
}
