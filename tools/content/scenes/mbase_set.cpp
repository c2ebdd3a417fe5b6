// The base's static geometry, part by part, each painted by facing so that
// the low sun's light lives in its materials.
#include "tools/content/scenes/mbase_set.h"

#include <cmath>

#include "tools/content/geometry/mapping.h"
#include "tools/content/geometry/paint.h"
#include "tools/content/geometry/primitives.h"
#include "tools/content/geometry/sweep.h"
#include "tools/content/geometry/terrain.h"
#include "tools/content/noise/noise.h"
#include "tools/content/scenes/mbase_textures.h"
#include "tools/content/scenes/sky_dome.h"

namespace mbase {

// ---- the plan ----

namespace {
const VEC3 kLoopCentre{380, 30, 0};
// The loop road is a rounded rectangle round kLoopCentre: its centreline lies kLoopHalfX east and
// west and kLoopHalfY north and south of the centre, and each corner is a quarter circle of radius
// kLoopCorner.
const float kLoopHalfX = 90, kLoopHalfY = 60, kLoopCorner = 22;
// The road lies above the aprons, and the aprons lie above the ground at z = 0, so no two of these
// surfaces share a plane.
const float kRoadZ = 0.14f, kApronZ = 0.07f;
const float kHangarRadius = 15, kHangarFront = 115, kHangarBack = 165;
const float kHangarX[3] = {320, 380, 440};
// The outer fence's south-west and north-east corners, giving a rectangle 740 wide and 700 deep.
const float kFenceLow[2] = {-160, -320}, kFenceHigh[2] = {580, 380};
}  // namespace

// The loop's centreline runs anticlockwise and is left open, because the closed road and LoopFrom
// join it back to its start themselves; with these sizes it holds 60 points.
std::vector<VEC3> LoopRoad() {
    std::vector<VEC3> points;
    // These are the centres of the corner arcs relative to the loop's centre: 68 and 38, so the
    // first arc turns round (448, -8).
    const float hx = kLoopHalfX - kLoopCorner, hy = kLoopHalfY - kLoopCorner;
    const VEC3 corners[4] = {{hx, -hy, 0}, {hx, hy, 0}, {-hx, hy, 0}, {-hx, -hy, 0}};
    for (int c = 0; c < 4; ++c) {
        // A quarter circle round each corner, then the straight to the next.
        for (int i = 0; i <= 4; ++i) {
            // The angle step is worked out in integers (22, 45, 67, 90 degrees). For c = 0 the arc
            // runs from -90 to 0 degrees, from (448, -30) to (470, -8).
            float a = (float)(c * 90 - 90 + i * 90 / 4) * kPi / 180;
            points.push_back(kLoopCentre + corners[c] + VEC3{std::cos(a), std::sin(a), 0} * kLoopCorner);
        }
        // The straight ends where the next corner's arc starts, at angle c·90 degrees. For c = 0
        // that is (470, 68), so the east straight runs 76 units.
        VEC3 from = points.back(), to = kLoopCentre + corners[(c + 1) % 4] +
                                       VEC3{std::cos((c * 90.0f) * kPi / 180), std::sin((c * 90.0f) * kPi / 180), 0} * kLoopCorner;
        // The straight gets points roughly every 10 units. For 76 units steps is 8, so 7 inner
        // points are added; the endpoints already belong to the arcs.
        int steps = (int)std::round(Length(to - from) / 10);
        for (int i = 1; i < steps; ++i) points.push_back(Lerp(from, to, (float)i / (float)steps));
    }
    // The points carry the road's own height, so anything following them rides on the road's
    // surface.
    for (VEC3& p : points) p.z = kRoadZ;
    return points;
}

std::vector<VEC3> PadRoad() {
    // The pad road starts at the pad's east edge (x = 32) and ends 5 short of the loop's west
    // side, at x = 285.
    return {{32, 0, 0}, {130, 0, 0}, {210, 12, 0}, {kLoopCentre.x - kLoopHalfX - 5, 25, 0}};
}

std::vector<VEC3> RadarRoad() {
    // The radar road starts just south of the loop's south side at x = 320 and ends 6 east and 20
    // north of kRadar.
    return {{kLoopCentre.x - kLoopHalfX + 30, kLoopCentre.y - kLoopHalfY - 4, 0}, {300, -100, 0},
            {kRadar.x + 6, kRadar.y + 20, 0}};
}

// The floodlights' heads stand at the pad's corners. Masts builds its lamp masts from these
// points, and the cast sets its spotlights at the same points, so each light comes from a lamp.
std::vector<VEC3> FloodLamps() {
    return {{45, -45, 28}, {45, 45, 28}, {-45, 45, 28}, {-45, -45, 28}};
}

// AddBeam builds a square-section box from a to b, width wide. It needs a ≠ b, because the
// direction is divided by the length.
void AddBeam(MESH* mesh, VEC3 a, VEC3 b, float width, const SURFACE& surface) {
    VEC3 along = b - a;
    float length = Length(along);
    // The beam's own x runs exactly along it; up only sets its roll.
    AFFINE frame;
    frame.X = along / length;
    // For a beam that is almost vertical, crossing it with z would give a vector near zero, so x
    // is used as the reference instead.
    VEC3 up = std::fabs(frame.X.z) > 0.9f ? VEC3{1, 0, 0} : VEC3{0, 0, 1};
    frame.Y = Normalise(Cross(up, frame.X));
    // Because X and Y are unit length and at right angles, Z is a unit vector as well, and the
    // frame stays right-handed.
    frame.Z = Cross(frame.X, frame.Y);
    frame.origin = a;
    float h = width / 2;
    AddBox(mesh, {0, -h, -h}, {length, h, h}, surface, BOX_ALL, frame);
}

namespace {
// ---- land and sky ----

float LandHeight(float x, float y) {
    // These functions are static, so they are built once, on the first call.
    static const HEIGHTFUNCTION ridges = RidgeHeight(31, 900, 170, 5);
    static const HEIGHTFUNCTION swell = NoiseHeight(32, 1700, 50, 3);
    float d = std::hypot(x - kSkyCentre.x, y - kSkyCentre.y);
    // The land is flat within 1000 of the sky centre and has full hills beyond 2500, lifted by 45.
    // The inner ground patch reaches only about 721 from the centre, so it meets this land at
    // height 0.
    return Smoothstep(1000, 2500, d) * (ridges(x, y) + 45 + swell(x, y));
}

// The steppe near; hills lit or in shade further out; haze at the horizon.
std::string LandMaterial(VEC3 centre, VEC3 normal) {
    float d = std::hypot(centre.x - kSkyCentre.x, centre.y - kSkyCentre.y);
    // The distances here follow the height blend: plain ground before the hills rise, and haze
    // near the far edge.
    if (d < 1100) return "GROUND";
    if (d > 2400) return "HILL_FAR";
    float toward = Dot(Normalise({normal.x, normal.y, 0}), Normalise(kSun));
    // A slope counts as lit unless its horizontal facing points well away from the sun. Faces that
    // are nearly flat are always lit.
    return toward > -0.35f || normal.z > 0.98f ? "HILL_LIT" : "HILL_SHADE";
}

// The steppe out to the hills, a grid of 60-metre cells; the base's own
// ground, under the fence and round it, is cut out of it and laid again with
// the texture repeated closer, for the shots near the ground.
const float kCell = 60;
// The grid is 113 cells, 6780 units across. Cells 48 to 65 form a 17-cell square, 1020 across,
// centred on kSkyCentre; its corners sit ±510 from the centre.
const int kCells = 113, kInnerFrom = 48, kInnerTo = 65;

VEC3 LandCorner() {
    const float half = kCells * kCell / 2;
    return {kSkyCentre.x - half, kSkyCentre.y - half, 0};
}

// The comparison is strict and uses triangle centres, which never lie on grid lines. So a triangle
// is dropped exactly when it lies in the inner square.
bool InInnerGround(VEC3 p) {
    VEC3 c = LandCorner();
    float i = (p.x - c.x) / kCell, j = (p.y - c.y) / kCell;
    return i > kInnerFrom && i < kInnerTo && j > kInnerFrom && j < kInnerTo;
}

MESH Land() {
    MESH land;
    VEC3 corner = LandCorner();
    AddGrid(&land, corner, kCells * kCell, kCells * kCell, kCells, kCells, SURFACE("GROUND", 60, 60), LandHeight);
    std::vector<MESHTRIANGLE> kept;
    for (size_t t = 0; t < land.triangles.size(); ++t)
        if (!InInnerGround(land.Centre(t))) kept.push_back(land.triangles[t]);
    // The kept triangles replace the grid's triangles, leaving a square hole in the middle.
    land.triangles.swap(kept);
    // The painting covers only the outer land, because the inner grid is added after it. That
    // inner patch keeps plain GROUND with its closer repeat, and it is flat, with no height
    // function.
    PaintBy(&land, 0, LandMaterial);
    float side = (kInnerTo - kInnerFrom) * kCell;
    AddGrid(&land, corner + VEC3{kInnerFrom * kCell, kInnerFrom * kCell, 0}, side, side, kInnerTo - kInnerFrom,
            kInnerTo - kInnerFrom, SURFACE("GROUND", 20, 20));
    return land;
}

float DistanceToPath(VEC3 p, const std::vector<VEC3>& path) {
    // An empty or one-point path gives this huge distance, so nothing counts as near it.
    float best = 1e30f;
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        VEC3 a = path[i], ab = path[i + 1] - a;
        // The point is projected onto the segment, and the projection is clamped so the nearest
        // point stays between the segment's ends.
        float t = Clamp(Dot(p - a, ab) / Dot(ab, ab), 0.0f, 1.0f);
        best = std::fmin(best, Length(p - (a + ab * t)));
    }
    return best;
}

// Where nothing grows: the pad, the roads and aprons, the technical area.
bool Clear(float x, float y) {
    VEC3 p{x, y, 0};
    // The areas kept clear are: the pad within 80 of the origin, the loop and hangars rectangle,
    // the radar, and the bunker at (134, -63).
    if (std::hypot(x, y) < 80) return true;
    if (x > 260 && x < 500 && y > -60 && y < 190) return true;
    if (std::hypot(x - kRadar.x, y - kRadar.y) < 35 || std::hypot(x - 134, y + 63) < 30) return true;
    // The margins are wider than the roads' half widths (4 and 3), so bushes stay off the verges.
    return DistanceToPath(p, PadRoad()) < 12 || DistanceToPath(p, RadarRoad()) < 10;
}

// Low bushes scattered over the steppe: depth for the shots near the ground.
MESH Bushes() {
    MESH m;
    // Using a fixed seed gives the same bushes on every build. Changing the order of the random
    // calls below would move every bush.
    RANDOM random(33);
    VEC3 c = LandCorner();
    float low = kInnerFrom * kCell + 10, high = kInnerTo * kCell - 10;
    // The tries cap stops the loop even if most samples land on clear ground.
    for (int placed = 0, tries = 0; placed < 420 && tries < 5000; ++tries) {
        // Samples are drawn only inside the inner ground, keeping 10 units from its edge.
        float x = c.x + random.Range(low, high), y = c.y + random.Range(low, high);
        if (Clear(x, y)) continue;
        float r = random.Range(0.7f, 1.8f);
        AddSphere(&m, {0, 0, 0}, r, 8, 4, SURFACE("BUSH_LIT"),
                  Then(Scaling({random.Range(0.8f, 1.4f), 1, random.Range(0.45f, 0.7f)}), Translation({x, y, 0})));
        ++placed;
    }
    PaintRound(&m, 0, "BUSH", "BUSH_MID", "BUSH_SHADE");
    return m;
}

// ---- roads and aprons ----

void AddRoad(MESH* mesh, const std::vector<VEC3>& path, bool closed, float width, float z) {
    std::vector<VEC3> raised = path;
    for (VEC3& p : raised) p.z = z;
    // A two-point profile, width wide, is swept along the path at height z, which makes a flat
    // strip.
    Extrude(mesh, {{width / 2, 0}, {-width / 2, 0}}, false, raised, closed, SURFACE("ROAD", 0, 20));
}

void AddApron(MESH* mesh, float x0, float y0, float x1, float y1) {
    // An apron is a single grid cell at apron height, below the roads, so where a road crosses an
    // apron the road shows.
    AddGrid(mesh, {x0, y0, kApronZ}, x1 - x0, y1 - y0, 1, 1, SURFACE("APRON", 24, 24));
}

MESH RoadsAndAprons() {
    MESH m;
    AddRoad(&m, LoopRoad(), true, 9, kRoadZ);
    const float loopWest = kLoopCentre.x - kLoopHalfX;
    // The side roads sit 0.03 higher than the loop, so where they meet it they lie on top.
    AddRoad(&m, PadRoad(), false, 8, kRoadZ + 0.03f);
    AddRoad(&m, RadarRoad(), false, 6, kRoadZ + 0.03f);
    AddApron(&m, loopWest + 8, kLoopCentre.y - kLoopHalfY + 8, kLoopCentre.x + kLoopHalfX - 8,
             kLoopCentre.y + kLoopHalfY - 8);
    // This apron runs from just north of the loop (y = 94) to the hangar doors at kHangarFront,
    // wide enough for all three hangars (x 305 to 455).
    AddApron(&m, 295, kLoopCentre.y + kLoopHalfY + 4, 465, kHangarFront);
    AddApron(&m, kRadar.x - 22, kRadar.y - 22, kRadar.x + 22, kRadar.y + 22);
    AddApron(&m, 110, -85, 160, -40);
    return m;
}

// ---- the pad ----

MESH Pad() {
    MESH m;
    // The pad is a block 64 square, kDeck tall. Its bottom is left open, because it stands on the
    // ground.
    AddBox(&m, {-32, -32, 0}, {32, 32, kDeck}, SURFACE("CON_LIT", 8, kDeck), SURFACE("PAD"), BOX_OPEN_BOTTOM);
    PaintByFacing(&m, 0, Faces("CON", "PAD"));
    // The launch table: four legs and a frame the rocket stands on.
    size_t first = m.triangles.size();
    for (float x : {-3.4f, 3.4f})
        for (float y : {-3.4f, 3.4f})
            AddBox(&m, {x - 0.5f, y - 0.5f, kDeck}, {x + 0.5f, y + 0.5f, kTableTop}, SURFACE("GREY_LIT", 1, 3));
    // The frame beams are centred 0.15 below kTableTop and are 0.6 thick, so their tops lie at
    // kTableTop + 0.15.
    const float t = kTableTop - 0.15f;
    VEC3 corners[4] = {{-3.4f, -3.4f, t}, {3.4f, -3.4f, t}, {3.4f, 3.4f, t}, {-3.4f, 3.4f, t}};
    for (int i = 0; i < 4; ++i) AddBeam(&m, corners[i], corners[(i + 1) % 4], 0.6f, SURFACE("WARN", 2, 2));
    // Starting at first limits this to the table, so the pad's own paint is left alone.
    ToneFamily(&m, first, "GREY", "GREY_MID");
    return m;
}

// The service tower: four columns, a girder round every storey, crossed
// braces on each face, a deck on top with a small jib.
MESH Tower() {
    MESH m;
    const float h = kTowerHalf, storey = 4;
    const float xs[2] = {kTower.x - h, kTower.x + h}, ys[2] = {kTower.y - h, kTower.y + h};
    VEC3 foot[4] = {{xs[0], ys[0], kDeck}, {xs[1], ys[0], kDeck}, {xs[1], ys[1], kDeck}, {xs[0], ys[1], kDeck}};
    for (const VEC3& f : foot) AddBeam(&m, f, f + VEC3{0, 0, kTowerHeight}, 0.7f, SURFACE("STEEL_LIT", 1, 4));
    // The 0.1 keeps the top storey even if the float sum drifts. With storey 4, the girders sit at
    // 4, 8, and so on up to kTowerHeight.
    for (float z = storey; z <= kTowerHeight + 0.1f; z += storey)
        for (int i = 0; i < 4; ++i) {
            VEC3 a = foot[i] + VEC3{0, 0, z}, b = foot[(i + 1) % 4] + VEC3{0, 0, z};
            AddBeam(&m, a, b, 0.4f, SURFACE("STEEL_LIT", 1, 4));
            // The two diagonals run down one storey from each end, so each face gets crossed
            // braces in every storey.
            AddBeam(&m, a, b - VEC3{0, 0, storey}, 0.22f, SURFACE("STEEL_LIT", 1, 4));
            AddBeam(&m, b, a - VEC3{0, 0, storey}, 0.22f, SURFACE("STEEL_LIT", 1, 4));
        }
    float top = kDeck + kTowerHeight;
    AddBox(&m, {xs[0] - 1, ys[0] - 1, top}, {xs[1] + 1, ys[1] + 1, top + 0.6f}, SURFACE("STEEL_LIT", 2, 1));
    AddBeam(&m, {kTower.x, kTower.y, top + 0.6f}, {kTower.x, kTower.y, top + 6}, 0.5f, SURFACE("REDWHITE", 1, 3));
    // The jib reaches 9 units south, towards the rocket, and drops 1 unit along the way.
    AddBeam(&m, {kTower.x, kTower.y + 1, top + 5}, {kTower.x, kTower.y - 9, top + 4}, 0.5f, SURFACE("STEEL_LIT", 1, 4));
    ToneFamily(&m, 0, "STEEL", "STEEL_MID");
    return m;
}

// ---- fuel ----

MESH FuelFarm() {
    MESH m;
    for (float y : {45.0f, 63.0f}) {
        VEC3 c{-78, y, 7.5f};
        AddSphere(&m, c, 5.5f, 20, 12, SURFACE("TANK_LIT"));
        // This gives four legs, at 45, 135, 225 and 315 degrees. Each runs from 3.8 out at the
        // tank's centre height to 4.6 out at the ground.
        for (float a = 0.785f; a < 6.3f; a += 1.571f)
            AddBeam(&m, c + VEC3{3.8f * std::cos(a), 3.8f * std::sin(a), 0}, {c.x + 4.6f * std::cos(a), c.y + 4.6f * std::sin(a), 0},
                    0.5f, SURFACE("GREY_LIT", 1, 2));
    }
    // The painting runs from 0, which covers both tanks and their legs. The pipes added next are
    // painted separately from first.
    PaintRound(&m, 0, "TANK", "TANK_LIT", "TANK_SHADE");
    size_t first = m.triangles.size();
    // Pipes along the ground to the pad.
    std::vector<VEC2> pipe;
    // The pipe's section is an octagon of radius 0.35 centred 0.6 up, so each pipe clears the
    // ground by 0.25.
    for (int i = 0; i < 8; ++i) pipe.push_back({0.35f * std::cos(i * kPi / 4), 0.35f * std::sin(i * kPi / 4) + 0.6f});
    for (float offset : {-0.5f, 0.5f})
        Extrude(&m, pipe, true, {{-74, 40 + offset, 0}, {-55, 28 + offset, 0}, {-33, 12 + offset, 0}}, false,
                SURFACE("GREY_LIT", 1, 6), {0, 0, 1}, true);
    PaintRound(&m, first, "GREY", "GREY_LIT", "GREY_SHADE");
    return m;
}

// Two upright storage tanks inside the loop, and a workshop beside them.
MESH Depot() {
    MESH m;
    // The two tanks have radius 8 and stand 22 apart, which leaves a 6-unit gap between them.
    for (float x : {350.0f, 372.0f}) AddCylinder(&m, {x, 55, kApronZ}, 8, 8, 12, 24, SURFACE("TANK_LIT", 10, 12));
    PaintRound(&m, 0, "TANK", "TANK_MID", "TANK_SHADE");
    size_t first = m.triangles.size();
    AddBox(&m, {395, -10, kApronZ}, {445, 20, 9}, SURFACE("BUNKER_LIT", 18, 9), SURFACE("CON_MID", 20, 20),
           BOX_OPEN_BOTTOM);
    PaintByFacing(&m, first, Faces("BUNKER", "CON_MID"));
    return m;
}

// ---- buildings ----

// An arched hangar along y, its doors facing south onto the apron.
void AddHangar(MESH* m, float x) {
    const float r = kHangarRadius, length = kHangarBack - kHangarFront;
    size_t first = m->triangles.size();
    // The lathe's axis (z) is turned to -y and set at the back, so the half-cylinder spans y from
    // kHangarBack down to kHangarFront, 115 to 165.
    AFFINE along = Then(Rotation({1, 0, 0}, kPi / 2), Translation({x, kHangarBack, 0}));
    Lathe(m, {{r, 0}, {r, length}}, 24, SURFACE("HANGAR_LIT", 12, 8), along, kPi);
    PaintRound(m, first, "HANGAR", "HANGAR_MID", "HANGAR_SHADE");
    // The end walls: half discs, the front one with the door.
    for (int end = 0; end < 2; ++end) {
        float y = end == 0 ? kHangarFront : kHangarBack;
        size_t wall = m->triangles.size();
        // The hub sits at the ground centre of the wall, and 25 rim vertices run from angle 0 to
        // π, giving 24 triangles.
        uint32_t hub = m->AddVertex({x, y, 0});
        uint32_t rim = (uint32_t)m->vertices.size();
        for (int i = 0; i <= 24; ++i) {
            float a = kPi * (float)i / 24;
            m->AddVertex({x + r * std::cos(a), y, r * std::sin(a)});
        }
        for (uint32_t i = 0; i < 24; ++i) {
            // The winding makes the front wall face -y. The back wall reverses it to face +y, so
            // each end faces outward.
            if (end == 0) m->AddTriangle(hub, rim + i, rim + i + 1, "END_LIT");
            else m->AddTriangle(hub, rim + i + 1, rim + i, "END_SHADE");
        }
        // The wall's texture is mapped so u runs from 0 to 1 across the 2r span and v from 0 to 1
        // up the height r.
        MapPlanar(m, wall, {x - r, y, 0}, {1 / (2 * r), 0, 0}, {0, 0, 1 / r});
    }
}

MESH Buildings() {
    MESH m;
    for (float x : kHangarX) AddHangar(&m, x);
    // The bunker facing the pad: slits in its west wall, an aerial on top.
    size_t first = m.triangles.size();
    AddBox(&m, {122, -74, 0}, {146, -52, 5}, SURFACE("CON_LIT", 8, 5), SURFACE("CON_MID", 12, 12), BOX_OPEN_BOTTOM);
    PaintBy(&m, first, [](VEC3, VEC3 n) -> std::string {
        if (n.z > 0.7f) return "CON_MID";
        // The west wall faces the pad and gets the slit texture. The roof gets CON_MID, and the
        // other walls are lit or shaded by whether they face the sun.
        if (n.x < -0.9f) return "BUNKER_LIT";
        return Dot(n, kSun) > 0 ? "CON_LIT" : "CON_SHADE";
    });
    AddBeam(&m, {140, -58, 5}, {140, -58, 16}, 0.3f, SURFACE("REDWHITE", 1, 3));
    // The radar's house and the pedestal the turntable sits on.
    first = m.triangles.size();
    AddBox(&m, kRadar + VEC3{-6, -6, 0}, kRadar + VEC3{6, 6, 5}, SURFACE("CON_LIT", 6, 5),
           SURFACE("CON_MID", 12, 12), BOX_OPEN_BOTTOM);
    PaintByFacing(&m, first, Faces("CON", "CON_MID"));
    first = m.triangles.size();
    // The pedestal tapers from z = 5 up to kRadarHead, the height where the cast places the
    // turning radar head.
    AddCylinder(&m, kRadar + VEC3{0, 0, 5}, 1.6f, 1.2f, kRadarHead - 5, 12, SURFACE("GREY_LIT", 4, 6));
    PaintRound(&m, first, "GREY", "GREY_MID", "GREY_SHADE");
    return m;
}

// ---- lights on masts ----

// A mast with a lamp head at its top turned to face look.
void AddMast(MESH* m, VEC3 head, VEC3 look, float width) {
    // The pole stops 1.4 below the head, which is the bottom of the lamp box. Its top 2.6 units
    // are banded red and white.
    AddCylinder(m, {head.x, head.y, 0}, 0.45f, 0.3f, head.z - 1.4f, 8, SURFACE("GREY_LIT", 2, 6));
    AddBeam(m, {head.x, head.y, head.z - 4}, {head.x, head.y, head.z - 1.4f}, 0.7f, SURFACE("REDWHITE", 1, 2));
    // Only the horizontal direction to look is used, so lamp heads never tilt.
    VEC3 facing = Normalise({look.x - head.x, look.y - head.y, 0});
    // In the head's frame +x faces the lamp's way: that side is the lamp.
    AFFINE turn = Frame(head, facing, {0, 0, 1});
    VEC3 low{-0.5f, -width / 2, -1.4f}, high{0.5f, width / 2, 1.4f};
    // The lamp box is 1 deep, width across and 2.8 tall, centred on head. Its +x face, the one
    // turned towards look, is painted LAMP, and the rest is painted as the housing.
    AddBox(m, low, high, SURFACE("GREY_SHADE", 1, 1), BOX_ALL & ~BOX_EAST, turn);
    AddBox(m, low, high, SURFACE("LAMP"), BOX_EAST, turn);
}

MESH Masts() {
    MESH m;
    // These heads aim at the same point as the floodlights set up in the cast.
    for (const VEC3& lamp : FloodLamps()) AddMast(&m, lamp, {0, 0, 20}, 5);
    const float x0 = kLoopCentre.x - kLoopHalfX - 8, x1 = kLoopCentre.x + kLoopHalfX + 8;
    const float y0 = kLoopCentre.y - kLoopHalfY - 8, y1 = kLoopCentre.y + kLoopHalfY + 8;
    // The loop masts stand 8 beyond the loop's centreline corners and face the loop's centre.
    for (VEC3 at : {VEC3{x0, y0, 16}, VEC3{x1, y0, 16}, VEC3{x1, y1, 16}, VEC3{x0, y1, 16}})
        AddMast(&m, at, kLoopCentre, 3);
    ToneFamily(&m, 0, "GREY", "GREY_MID");
    return m;
}

// ---- fences ----

void AddFenceLine(MESH* m, VEC3 a, VEC3 b) {
    // Posts are spaced roughly 6 apart, with one at each end.
    int posts = (int)std::round(Length(b - a) / 6);
    for (int i = 0; i <= posts; ++i) {
        VEC3 p = Lerp(a, b, (float)i / (float)posts);
        AddBox(m, p - VEC3{0.08f, 0.08f, 0}, p + VEC3{0.08f, 0.08f, 2.8f}, SURFACE("GREY_LIT", 1, 3), BOX_SIDES);
    }
    for (float z : {0.9f, 1.7f, 2.5f}) AddBeam(m, a + VEC3{0, 0, z}, b + VEC3{0, 0, z}, 0.06f, SURFACE("GREY_LIT", 1, 6));
}

// A watchtower: four legs, a cabin with slits, a roof.
void AddWatchtower(MESH* m, VEC3 at) {
    for (float x : {-1.6f, 1.6f})
        for (float y : {-1.6f, 1.6f})
            AddBeam(m, at + VEC3{x, y, 0}, at + VEC3{x * 0.8f, y * 0.8f, 8}, 0.3f, SURFACE("GREY_LIT", 1, 4));
    AddBox(m, at + VEC3{-1.8f, -1.8f, 8}, at + VEC3{1.8f, 1.8f, 10.6f}, SURFACE("BUNKER_LIT", 3.6f, 2.6f),
           SURFACE("CON_MID", 4, 4));
    AddBox(m, at + VEC3{-2.2f, -2.2f, 10.6f}, at + VEC3{2.2f, 2.2f, 11}, SURFACE("STEEL_LIT", 4, 1));
}

MESH Fences() {
    MESH m;
    const VEC3 c[4] = {{kFenceLow[0], kFenceLow[1], 0}, {kFenceHigh[0], kFenceLow[1], 0},
                       {kFenceHigh[0], kFenceHigh[1], 0}, {kFenceLow[0], kFenceHigh[1], 0}};
    for (int i = 0; i < 4; ++i) {
        AddFenceLine(&m, c[i], c[(i + 1) % 4]);
        // Each watchtower stands 6 units inside its fence corner, towards kSkyCentre.
        AddWatchtower(&m, c[i] + Normalise(kSkyCentre - c[i]) * 6);
    }
    // The pad's own fence, open to the east where the road comes in.
    const float r = 70;
    // The gap on the east side, from y = -8 to 8, is where the pad road (y = 0) passes through the
    // fence.
    AddFenceLine(&m, {r, 8, 0}, {r, r, 0});
    AddFenceLine(&m, {r, r, 0}, {-r, r, 0});
    AddFenceLine(&m, {-r, r, 0}, {-r, -r, 0});
    AddFenceLine(&m, {-r, -r, 0}, {r, -r, 0});
    AddFenceLine(&m, {r, -r, 0}, {r, -8, 0});
    ToneFamily(&m, 0, "GREY", "GREY_MID");
    // These calls together cover the posts and wires (GREY), the cabins (BUNKER) and the roofs
    // (STEEL).
    ToneFamily(&m, 0, "BUNKER", "CON_MID");
    ToneFamily(&m, 0, "STEEL", "STEEL_MID");
    return m;
}
}  // namespace

void AddBaseSet(SCENEBUILDER* scene) {
    // Each part is added as its own static object.
    scene->AddStatic("SKY", SkyDome("MB", kSkyCentre, kSkyRadius, kSkyLowest));
    scene->AddStatic("LAND", Land());
    scene->AddStatic("BUSHES", Bushes());
    scene->AddStatic("ROADS", RoadsAndAprons());
    scene->AddStatic("PAD", Pad());
    scene->AddStatic("TOWER", Tower());
    scene->AddStatic("FUEL", FuelFarm());
    scene->AddStatic("DEPOT", Depot());
    scene->AddStatic("HANGARS", Buildings());
    scene->AddStatic("MASTS", Masts());
    scene->AddStatic("FENCES", Fences());
}

}  // namespace mbase
