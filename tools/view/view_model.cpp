// Objects placed as modelling packages place them, for the shaded look. The
// engine scales a matrix's rows after the rotation, so a scale acts along the
// parent's axes; a modelling package scales along the object's own axes
// (its columns). Both agree unless an object is turned and scaled unevenly,
// which is how the hub of a cart wheel comes out stretched in the demo. Every
// other step (track order, a node applied onto what earlier nodes of the same
// object left, the hierarchy in node order) is the engine's own.
#include <cmath>

#include "anim/track.h"
#include "render/render_list.h"
#include "render/update_scene.h"
#include "tools/view/view.h"

namespace {
const MATRIX kIdentity = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

void PlaceObject(OBJECT* object, float frame) {
    if (object->rotationTrack) {
        QUATERNION q;
        object->rotationTrack->Evaluate(frame, &q);
        object->matrix = Multiply(object->matrix, ToMatrix(q));
    }
    if (object->scaleTrack) {
        VECTOR s;
        object->scaleTrack->Evaluate(frame, &s);
        const float scale[3] = {s.x, s.y, s.z};
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r) object->matrix.m[4 * c + r] *= scale[c];
    }
    if (object->positionTrack) {
        VECTOR p;
        object->positionTrack->Evaluate(frame, &p);
        object->matrix.m[12] = p.x;
        object->matrix.m[13] = p.y;
        object->matrix.m[14] = p.z;
    }
}

bool Differ(const MATRIX& a, const MATRIX& b) {
    float largest = 1;
    for (int i = 0; i < 16; ++i) largest = std::fmax(largest, std::fabs(a.m[i]));
    for (int i = 0; i < 16; ++i)
        if (std::fabs(a.m[i] - b.m[i]) > 1e-4f * largest) return true;
    return false;
}
}  // namespace

void PlaceAsModelled(SCENE3DS* scene, float frame) {
    for (uint32_t i = 0; i < scene->objectCount; ++i) scene->objects[i].matrix = kIdentity;
    for (uint32_t i = 0; i < scene->dummyCount; ++i) scene->dummies[i].matrix = kIdentity;
    for (uint32_t i = 0; i < scene->nodeCount; ++i)
        if (scene->nodes[i].kind == NODE_OBJECT) PlaceObject(scene->nodes[i].object, frame);
    for (uint32_t i = 0; i < scene->nodeCount; ++i) {
        const NODE& node = scene->nodes[i];
        for (NODE* child = node.firstChild; child; child = child->nextSibling)
            child->object->matrix = Multiply(node.object->matrix, child->object->matrix);
    }
}

std::vector<const OBJECT*> PlacedDifferently(SCENE3DS* scene, float frame) {
    RENDERLIST list;
    UpdateScene(scene, frame, &list);
    std::vector<MATRIX> engine;
    for (uint32_t i = 0; i < scene->objectCount; ++i) engine.push_back(scene->objects[i].matrix);
    PlaceAsModelled(scene, frame);
    std::vector<const OBJECT*> differing;
    for (uint32_t i = 0; i < scene->objectCount; ++i)
        if (Differ(engine[i], scene->objects[i].matrix)) differing.push_back(&scene->objects[i]);
    return differing;
}
