// Lookups by name (first exact match in array order, letter case counts) and
// the release of a scene.
#include <cstdlib>
#include <cstring>

#include "anim/track.h"
#include "scene/scene.h"

namespace {
// Walks the array from index 0 and compares whole names with strcmp, so with duplicate names the
// lowest index wins, and "Abc" never matches "abc". A count of 0 returns null without reading
// records. name must be a terminated string.
template <class RECORD>
RECORD* FindByName(RECORD* records, uint32_t count, const char* name) {
    for (uint32_t i = 0; i < count; ++i)
        if (strcmp(records[i].name, name) == 0) return &records[i];
    return nullptr;
}
}  // namespace

CAMERA* FindCamera(SCENE3DS* scene, const char* name) {
    return FindByName(scene->cameras, scene->cameraCount, name);
}

LIGHT* FindLight(SCENE3DS* scene, const char* name) {
    return FindByName(scene->lights, scene->lightCount, name);
}

OBJECT* FindObject(SCENE3DS* scene, const char* name) {
    return FindByName(scene->objects, scene->objectCount, name);
}

OBJECT* FindDummy(SCENE3DS* scene, const char* name) {
    return FindByName(scene->dummies, scene->dummyCount, name);
}

// Checks object, then camera, then light. A node with none of the three set gives the empty string
// rather than null, so callers can always print the result.
const char* ElementName(const NODE& node) {
    if (node.object) return node.object->name;
    if (node.camera) return node.camera->name;
    if (node.light) return node.light->name;
    return "";
}

namespace {
// Serves both mesh objects and dummies, since both are OBJECT records. A track pointer left null
// is fine: delete of a null pointer does nothing.
void FreeObjectTracks(OBJECT* objects, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        delete objects[i].positionTrack;
        delete objects[i].rotationTrack;
        delete objects[i].scaleTrack;
        delete objects[i].morphTrack;
    }
}
}  // namespace

// Tracks and texture map names are reached through the element arrays, so they are released first.
// Each array is deleted only after that.
void FreeScene(SCENE3DS* scene) {
    if (!scene) return;
    FreeObjectTracks(scene->objects, scene->objectCount);
    FreeObjectTracks(scene->dummies, scene->dummyCount);
    for (uint32_t i = 0; i < scene->cameraCount; ++i) {
        CAMERA& camera = scene->cameras[i];
        delete camera.positionTrack;
        delete camera.fovTrack;
        delete camera.rollTrack;
        delete camera.targetTrack;
    }
    for (uint32_t i = 0; i < scene->lightCount; ++i) {
        LIGHT& light = scene->lights[i];
        delete light.positionTrack;
        delete light.colourTrack;
        delete light.falloffTrack;
        delete light.hotspotTrack;
        delete light.rollTrack;
        delete light.targetTrack;
    }
    // Materials without a map, such as the built-in default at entry 0, hold a null textureMap;
    // free of null does nothing.
    for (uint32_t i = 0; i < scene->materialCount; ++i) free(scene->materials[i].textureMap);
    delete[] scene->materials;
    delete[] scene->vertices;
    delete[] scene->faces;
    delete[] scene->objects;
    delete[] scene->lights;
    delete[] scene->cameras;
    delete[] scene->dummies;
    delete[] scene->nodes;
    delete scene;
}
