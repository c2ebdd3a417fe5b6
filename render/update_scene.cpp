// UpdateScene: track evaluation, object matrices (rotation, then scale, then
// position), morphing, cameras and lights, and the hierarchy pass.
#include "render/update_scene.h"

#include <cstring>

#include "anim/track.h"
#include "engine/sysmain.h"
#include "render/render_list.h"
#include "scene/scene.h"

namespace {
const MATRIX kIdentity = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

// Each call starts from the base vertex positions and identity matrices, so the tracks below build
// on nothing from an earlier frame.
void ResetScene(SCENE3DS* scene) {
    for (uint32_t v = 0; v < scene->vertexCount; ++v)
        scene->vertices[v].position = scene->vertices[v].basePosition;
    for (uint32_t i = 0; i < scene->objectCount; ++i) scene->objects[i].matrix = kIdentity;
    for (uint32_t i = 0; i < scene->dummyCount; ++i) scene->dummies[i].matrix = kIdentity;
}

// Blends the object's vertices between the base positions of the two targets.
void Morph(SCENE3DS* scene, OBJECT* object, float frame) {
    MORPHVALUE value;
    // The track yields two object names and a factor: t = 0 gives the first target, t = 1 the
    // second; with t = 0.25 between x = 0 and x = 8 the vertex lands at x = 2.
    object->morphTrack->Evaluate(frame, &value);
    const OBJECT* a = FindObject(scene, value.first);
    const OBJECT* b = FindObject(scene, value.second);
    // An unknown name leaves the vertices at their base positions.
    if (!a || !b) return;
    if (a->vertexCount != b->vertexCount)
        g_Engine->FatalError(0, "  Can't do morphing with '%s' and '%s'", value.first,
                             value.second);
    float t = value.factor;
    // Only vertices present in both the first target and the object are written.
    for (uint32_t i = 0; i < a->vertexCount && i < object->vertexCount; ++i) {
        const VECTOR& p = a->vertices[i].basePosition;
        const VECTOR& q = b->vertices[i].basePosition;
        object->vertices[i].position = {(1 - t) * p.x + t * q.x, (1 - t) * p.y + t * q.y,
                                        (1 - t) * p.z + t * q.z};
    }
}

// The scale acts on rows: along the parent frame's axes after the rotation.
void UpdateObject(SCENE3DS* scene, OBJECT* object, float frame) {
    // The matrix is identity here, so the rotation becomes the whole upper block.
    if (object->rotationTrack) {
        QUATERNION q;
        object->rotationTrack->Evaluate(frame, &q);
        object->matrix = Multiply(object->matrix, ToMatrix(q));
    }
    if (object->scaleTrack) {
        VECTOR s;
        object->scaleTrack->Evaluate(frame, &s);
        const float scale[3] = {s.x, s.y, s.z};
        // Column-major: element 4 * c + r is row r of column c, so a scale of (2, 1, 1) doubles
        // m[0], m[4] and m[8].
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r) object->matrix.m[4 * c + r] *= scale[r];
    }
    if (object->positionTrack) {
        VECTOR p;
        object->positionTrack->Evaluate(frame, &p);
        // The position overwrites the translation column, so it is neither rotated nor scaled.
        object->matrix.m[12] = p.x;
        object->matrix.m[13] = p.y;
        object->matrix.m[14] = p.z;
    }
    if (object->morphTrack) Morph(scene, object, frame);
}

// A field without a track keeps whatever value it already holds.
void UpdateCamera(CAMERA* camera, float frame) {
    if (camera->positionTrack) camera->positionTrack->Evaluate(frame, &camera->position);
    if (camera->targetTrack) camera->targetTrack->Evaluate(frame, &camera->target);
    if (camera->rollTrack) camera->rollTrack->Evaluate(frame, &camera->roll);
    if (camera->fovTrack) camera->fovTrack->Evaluate(frame, &camera->fov);
}

void UpdateLight(LIGHT* light, float frame) {
    if (light->colourTrack) {
        VECTOR colour;
        light->colourTrack->Evaluate(frame, &colour);
        light->colour[0] = colour.x;
        light->colour[1] = colour.y;
        light->colour[2] = colour.z;
    }
    if (light->positionTrack) light->positionTrack->Evaluate(frame, &light->position);
    if (light->targetTrack) light->targetTrack->Evaluate(frame, &light->target);
    if (light->falloffTrack) light->falloffTrack->Evaluate(frame, &light->falloff);
    if (light->rollTrack) light->rollTrack->Evaluate(frame, &light->roll);
    if (light->hotspotTrack) light->hotspotTrack->Evaluate(frame, &light->hotspot);
}

void UpdateNode(SCENE3DS* scene, NODE* node, float frame) {
    switch (node->kind) {
        // Dummies were turned into object nodes while reading, so they are updated as objects.
        case NODE_OBJECT:
            UpdateObject(scene, node->object, frame);
            break;
        case NODE_CAMERA:
            UpdateCamera(node->camera, frame);
            break;
        case NODE_LIGHT:
            UpdateLight(node->light, frame);
            break;
        default:  // targets: their tracks belong to the camera or light
            break;
    }
}

// A node passes on its matrix as it stands when the node is visited, so a chain
// is composed fully only when every parent stands before its children.
void ComposeHierarchy(SCENE3DS* scene) {
    for (uint32_t i = 0; i < scene->nodeCount; ++i) {
        const NODE& node = scene->nodes[i];
        for (NODE* child = node.firstChild; child; child = child->nextSibling)
            child->object->matrix = Multiply(node.object->matrix, child->object->matrix);
    }
}
}  // namespace

void UpdateScene(SCENE3DS* scene, float frame, RENDERLIST* list) {
    // The order matters: matrices are reset before the tracks build on them, and composed only
    // after every node is evaluated.
    ResetScene(scene);
    for (uint32_t i = 0; i < scene->nodeCount; ++i) UpdateNode(scene, &scene->nodes[i], frame);
    ComposeHierarchy(scene);
    // Objects go in at the list's write cursor; the list is not rewound here.
    for (uint32_t i = 0; i < scene->objectCount; ++i) list->Insert(&scene->objects[i]);
}
