// Boxes side by side, grids cell by cell; the round primitives are lathes.
#include "tools/content/geometry/primitives.h"

#include <cmath>

#include "tools/content/geometry/sweep.h"

namespace {
// One side of a box: four corners counter-clockwise from outside, starting at
// the bottom left as seen from outside; width runs a to b, height a to d.
void BoxSide(MESH* mesh, VEC3 a, VEC3 b, VEC3 c, VEC3 d, const SURFACE& surface) {
    // These lengths become the totals passed to U and V. With tile 0 and a width of 20, u runs
    // from 0 to 1 plus the offset. With tile.u 24, u1 is 20 / 24, about 0.83.
    float width = Length(b - a), height = Length(d - a);
    float u0 = surface.U(0, width), u1 = surface.U(width, width);
    float v0 = surface.V(0, height), v1 = surface.V(height, height);
    // Four fresh vertices for every side, so neighbouring sides never share a corner or its (u,
    // v).
    uint32_t ia = mesh->AddVertex(a, {u0, v0});
    uint32_t ib = mesh->AddVertex(b, {u1, v0});
    uint32_t ic = mesh->AddVertex(c, {u1, v1});
    uint32_t id = mesh->AddVertex(d, {u0, v1});
    mesh->AddQuad(ia, ib, ic, id, surface.material);
}
}  // namespace

void AddBox(MESH* mesh, VEC3 l, VEC3 h, const SURFACE& sides, const SURFACE& ends, int faces,
            const AFFINE& placement) {
    // The faces are built in a local mesh so that Append can apply the placement and reverse
    // windings when the placement mirrors.
    MESH box;
    // Seen from -y, east is to the viewer's right, so u grows from l.x to h.x. Cross(+x, +z) is
    // -y, which points outward.
    if (faces & BOX_SOUTH)
        BoxSide(&box, {l.x, l.y, l.z}, {h.x, l.y, l.z}, {h.x, l.y, h.z}, {l.x, l.y, h.z}, sides);
    if (faces & BOX_EAST)
        BoxSide(&box, {h.x, l.y, l.z}, {h.x, h.y, l.z}, {h.x, h.y, h.z}, {h.x, l.y, h.z}, sides);
    if (faces & BOX_NORTH)
        BoxSide(&box, {h.x, h.y, l.z}, {l.x, h.y, l.z}, {l.x, h.y, h.z}, {h.x, h.y, h.z}, sides);
    if (faces & BOX_WEST)
        BoxSide(&box, {l.x, h.y, l.z}, {l.x, l.y, l.z}, {l.x, l.y, h.z}, {l.x, h.y, h.z}, sides);
    if (faces & BOX_TOP)
        BoxSide(&box, {l.x, l.y, h.z}, {h.x, l.y, h.z}, {h.x, h.y, h.z}, {l.x, h.y, h.z}, ends);
    // Cross(+x, -y) is -z, so this side faces down.
    if (faces & BOX_BOTTOM)  // seen from below: u still east, so v runs south
        BoxSide(&box, {l.x, h.y, l.z}, {h.x, h.y, l.z}, {h.x, l.y, l.z}, {l.x, l.y, l.z}, ends);
    Append(mesh, box, placement);
}

void AddCylinder(MESH* mesh, VEC3 base, float bottomRadius, float topRadius, float height,
                 int segments, const SURFACE& side, bool caps, const SURFACE* capSurface,
                 const AFFINE& placement) {
    // Translation comes first, so the lathe's axis passes through base before the placement moves
    // it.
    AFFINE at = Then(Translation(base), placement);
    // A two-point profile that rises from the bottom rim to the top rim, so the side faces away
    // from the axis.
    Lathe(mesh, {{bottomRadius, 0}, {topRadius, height}}, segments, side, at);
    if (!caps) return;
    // Without capSurface, the caps keep only the side's material: tile 0 stretches the texture
    // once across each cap.
    SURFACE cap = capSurface ? *capSurface : SURFACE(side.material);
    // The bottom profile runs out from the axis and the top profile runs in to it. The opposite
    // directions make them face down and up. A zero radius makes no cap.
    if (bottomRadius > 0) Lathe(mesh, {{0, 0}, {bottomRadius, 0}}, segments, cap, at);
    if (topRadius > 0) Lathe(mesh, {{topRadius, height}, {0, height}}, segments, cap, at);
}

void AddSphere(MESH* mesh, VEC3 centre, float radius, int segments, int rings,
               const SURFACE& surface, const AFFINE& placement) {
    std::vector<VEC2> profile;
    for (int i = 0; i <= rings; ++i) {
        // Latitudes are evenly spaced from the south pole to the north pole: with rings = 8 each
        // step is 22.5 degrees.
        float latitude = -kPi / 2 + kPi * (float)i / (float)rings;
        // The pole radius is forced to 0 so that the float cosine leaves no tiny ring there. The
        // collapsed triangles are dropped inside Lathe.
        float r = i == 0 || i == rings ? 0 : radius * std::cos(latitude);
        profile.push_back({r, radius * std::sin(latitude)});
    }
    Lathe(mesh, profile, segments, surface, Then(Translation(centre), placement));
}

void AddTorus(MESH* mesh, VEC3 centre, float ringRadius, float tubeRadius, int segments,
              int sides, const SURFACE& surface, const AFFINE& placement) {
    std::vector<VEC2> profile;
    // The first point is not repeated. Lathe's closed flag joins the last point back to it.
    for (int i = 0; i < sides; ++i) {
        float angle = 2 * kPi * (float)i / (float)sides;
        // The section starts at the outer equator and rises there, so the outer side faces away
        // from the axis.
        profile.push_back({ringRadius + tubeRadius * std::cos(angle), tubeRadius * std::sin(angle)});
    }
    Lathe(mesh, profile, segments, surface, Then(Translation(centre), placement), 2 * kPi, true);
}

void AddGrid(MESH* mesh, VEC3 corner, float sizeX, float sizeY, int cellsX, int cellsY,
             const SURFACE& surface, const HEIGHTFUNCTION& height, const AFFINE& placement) {
    MESH grid;
    for (int j = 0; j <= cellsY; ++j)
        for (int i = 0; i <= cellsX; ++i) {
            float dx = sizeX * (float)i / (float)cellsX, dy = sizeY * (float)j / (float)cellsY;
            float x = corner.x + dx, y = corner.y + dy;
            // The height is sampled at the plan position before placement and added to corner.z.
            float z = corner.z + (height ? height(x, y) : 0.0f);
            // u and v come from offsets within the grid, so tiling is measured from the corner.
            grid.AddVertex({x, y, z}, {surface.U(dx, sizeX), surface.V(dy, sizeY)});
        }
    // row is the number of vertices per row, so vertex (i, j) sits at j * row + i.
    uint32_t row = (uint32_t)cellsX + 1;
    for (int j = 0; j < cellsY; ++j)
        for (int i = 0; i < cellsX; ++i) {
            uint32_t a = (uint32_t)j * row + (uint32_t)i;
            // The corners run east, then north-east, then north. Cross(+x, +y) is +z, so every
            // cell faces up.
            grid.AddQuad(a, a + 1, a + 1 + row, a + row, surface.material);
        }
    Append(mesh, grid, placement);
}
