// Materials chosen face by face.
#include "tools/content/geometry/paint.h"

#include <cmath>

// Each face's centre and unit normal are recomputed for the chooser, and Material adds a name the
// mesh has not met yet, so the material list grows as new names are chosen.
void PaintBy(MESH* mesh, size_t first, const MATERIALCHOOSER& choose) {
    for (size_t t = first; t < mesh->triangles.size(); ++t)
        mesh->triangles[t].material = mesh->Material(choose(mesh->Centre(t), mesh->Normal(t)));
}

void PaintByFacing(MESH* mesh, size_t first, const FACING& facing) {
    // The light is flattened onto the plan. A light with no plan direction stays zero here, so
    // every side face gets toward = 0.
    VEC3 light = Normalise({facing.light.x, facing.light.y, 0});
    PaintBy(mesh, first, [&](VEC3, VEC3 n) -> std::string {
        // 0.7071 is the cosine of 45 degrees: a roof pitched at 30 degrees has n.z of about 0.866
        // and counts as up.
        if (n.z > 0.7071f) return facing.up;
        if (n.z < -0.7071f) return facing.down;
        VEC3 flat = Normalise({n.x, n.y, 0});
        float toward = Dot(flat, light);
        // With edge left at 0 this test never passes, so a face exactly square to the light falls
        // through to shaded.
        if (std::fabs(toward) < facing.edge) return facing.litEdge ? facing.lit : facing.shaded;
        return toward > 0 ? facing.lit : facing.shaded;
    });
}
