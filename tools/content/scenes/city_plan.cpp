// The city's plan made into geometry: ground tiles (streets, park, river
// banks), water, buildings by block, bridges, lamps, the landmark and the sky.
#include "tools/content/scenes/city_plan.h"

#include <algorithm>
#include <cmath>

#include "tools/content/geometry/paint.h"
#include "tools/content/geometry/primitives.h"
#include "tools/content/geometry/sweep.h"
#include "tools/content/noise/noise.h"

namespace city {

// ---- the plan ----

float RiverY(float x) { return -760 + 200 * std::sin(x / 900 + 0.6f) + 40 * std::sin(x / 310); }

// Strict bounds on both axes: a point lying exactly on one of the four bounding street lines is
// outside the park.
bool InPark(float x, float y) {
    return x > Street(-4) && x < Street(-1) && y > Street(2) && y < Street(5);
}

// u and v run from 0 to 1 across the park. The result is the distance to the nearest path: a ring
// of radius 0.28 round the centre, two winding walks, or the promenade. At the centre, walkUp
// gives about 0.098, which is the minimum there.
float ParkPathDistance(float u, float v) {
    const float twoPi = 2 * kPi;
    float ring = std::fabs(std::hypot(u - 0.5f, v - 0.5f) - 0.28f);
    float walkAcross = std::fabs(v - (0.5f + 0.22f * std::sin(twoPi * u + 0.7f))) * 0.8f;
    float walkUp = std::fabs(u - (0.45f + 0.2f * std::sin(twoPi * 0.8f * v + 2.1f))) * 0.8f;
    // This is negative inside the band 0.05 from any edge, and the final fmax turns that into 0,
    // so the whole band counts as path.
    float promenade = std::fmin(std::fmin(u, 1 - u), std::fmin(v, 1 - v)) - 0.05f;
    return std::fmax(0.0f, std::fmin(std::fmin(ring, walkAcross), std::fmin(walkUp, promenade)));
}

namespace {
// The sun sets in the west-south-west: walls facing it are lit.
const VEC3 kSun{-1, -0.3f, 0};

// Distance from a plan point to the river's centre line, measured north-south
// (the river is never steep, so this is close to the true distance).
float RiverDistance(float x, float y) { return std::fabs(y - RiverY(x)); }

// Whether any part of the rectangle comes within margin of the channel.
bool NearRiver(float x0, float y0, float x1, float y1, float margin) {
    // The river's centre line is sampled at nine evenly spaced x positions across the rectangle.
    // The rectangle is near if any sample falls within its y range widened by the channel's half
    // width and the margin.
    for (int step = 0; step <= 8; ++step) {
        float y = RiverY(Lerp(x0, x1, (float)step / 8));
        if (y > y0 - kChannelHalf - margin && y < y1 + kChannelHalf + margin) return true;
    }
    return false;
}

// The ground's height: the channel's banks fall to its bed.
float GroundHeight(float x, float y) {
    // Flat at 0 beyond the channel and -10 over the bed. In between, a smoothstep joins the two:
    // halfway across that slope the height is -5.
    float d = RiverDistance(x, y);
    const float bed = kRiverHalf - 15;
    if (d >= kChannelHalf) return 0;
    if (d <= bed) return -10;
    return -10 * (1 - Smoothstep(bed, kChannelHalf, d));
}

// The two material names are picked per face by which way it faces the sun.
struct STYLE {
    const char* lit;
    const char* shaded;
    float floor;  // storey height; the facade texture holds 8 storeys and 8 bays
};
// Indexed by BUILDING::style; StyleFor returns only 0, 1 or 2.
const STYLE kStyles[] = {
    {"WALL_APT_L", "WALL_APT_S", 3.2f},
    {"WALL_OFF_L", "WALL_OFF_S", 4.0f},
    {"WALL_TWR_L", "WALL_TWR_S", 4.0f},
};

struct BOX {
    VEC3 low, high;
};

// outline is the lot's full footprint and overall height, which Buildings publishes; tiers and
// roofBoxes are what gets meshed.
struct BUILDINGPLAN {
    BUILDING outline;
    std::vector<BOX> tiers;  // from the ground up, each standing on the one below
    std::vector<BOX> roofBoxes;
    float uOffset;  // which bays of the facade texture start at the corner
    const char* roof;
};

// How tall the city stands round a point: towers downtown, houses outside.
float Tallness(float x, float y) {
    // At the downtown point this gives 24 + 230 + 40 = 294. At 620 m away it gives about 24 + 84.6
    // + 33.7 ≈ 142, falling towards 24 far out.
    float d = std::hypot(x - kDowntown.x, y - kDowntown.y);
    return 24 + 230 * std::exp(-(d / 620) * (d / 620)) + 40 * std::exp(-(d / 1500) * (d / 1500));
}

// Above 110 m a building is a tower 60% of the time, otherwise an office. Within 1,100 m of
// downtown it is an office 75% of the time, otherwise apartments. Farther out it is an office only
// 20% of the time.
int StyleFor(float height, float distance, RANDOM* random) {
    if (height > 110) return random->Chance(0.6f) ? 2 : 1;
    if (distance < 1100) return random->Chance(0.75f) ? 1 : 0;
    return random->Chance(0.2f) ? 1 : 0;
}

// Plan measures in half metres: coordinates that repeat pack far better.
float HalfMetre(float x) { return std::round(x * 2) / 2; }

// One building on a lot: a main box, setback tiers when tall, roof boxes
// (only where the flight passes close enough to see them).
BUILDINGPLAN PlanBuilding(float x0, float y0, float x1, float y1, float tallness, RANDOM* random) {
    BUILDINGPLAN b;
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    float height = std::max(9.0f, tallness * random->Range(0.45f, 1.25f));
    b.outline.style = StyleFor(height, std::hypot(cx - kDowntown.x, cy - kDowntown.y), random);
    float floor = kStyles[b.outline.style].floor;
    // The height is rounded to whole storeys, with at least three. An apartment at the 9 m minimum
    // becomes round(9 / 3.2) = 3 storeys, that is 9.6 m.
    height = std::max(3.0f, std::round(height / floor)) * floor;
    b.uOffset = (float)random->Int(8) / 8;
    b.roof = random->Chance(0.45f) ? "ROOF2" : "ROOF";
    float base = 0;
    VEC3 low{x0, y0, 0}, high{x1, y1, height};
    // Over 150 m a building gets three tiers, over 90 m two, otherwise one.
    int tiers = height > 150 ? 3 : height > 90 ? 2 : 1;
    for (int t = 0; t < tiers; ++t) {
        // Lower tiers end at 0.55 of the height, then at 0.8, rounded to storeys. For 160 m
        // offices (4 m floors) the tops are 88, 128 and 160.
        float top = t + 1 == tiers ? height : std::round(height * (t == 0 ? 0.55f : 0.8f) / floor) * floor;
        b.tiers.push_back({{low.x, low.y, base}, {high.x, high.y, top}});
        float insetX = HalfMetre((high.x - low.x) * random->Range(0.1f, 0.18f));
        float insetY = HalfMetre((high.y - low.y) * random->Range(0.1f, 0.18f));
        // Each tier above is inset 10–18% of the width on every side. Only x and y carry over: z
        // comes from base and top.
        low = {low.x + insetX, low.y + insetY, 0}, high = {high.x - insetX, high.y - insetY, 0};
        base = top;
    }
    // Roof boxes stand on the topmost tier, 2 m clear of its edges.
    const BOX& roof = b.tiers.back();
    // Measured from the plan's origin.
    bool nearFlight = std::hypot(cx, cy) < 1800;
    int boxes = height < 120 && nearFlight ? random->Int(3) : 0;  // stair heads, plant rooms, tanks
    for (int n = 0; n < boxes; ++n) {
        float w = HalfMetre(random->Range(4, 12)), d = HalfMetre(random->Range(4, 12));
        // The std::max keeps the upper bound from dropping below the lower one when a box is
        // nearly as wide as the roof.
        float px = HalfMetre(random->Range(roof.low.x + 2, std::max(roof.low.x + 2, roof.high.x - w - 2)));
        float py = HalfMetre(random->Range(roof.low.y + 2, std::max(roof.low.y + 2, roof.high.y - d - 2)));
        b.roofBoxes.push_back({{px, py, height}, {px + w, py + d, height + HalfMetre(random->Range(2.5f, 6))}});
    }
    // The mast is a 1.6 m square, 30 m tall, on the centre of the top tier.
    if (height > 170) {  // a mast
        VEC3 c = (roof.low + roof.high) * 0.5f;
        b.roofBoxes.push_back({{c.x - 0.8f, c.y - 0.8f, height}, {c.x + 0.8f, c.y + 0.8f, height + 30}});
    }
    // The outline uses the whole lot and the full height, not the inset tiers, so RoofAt sees the
    // widest footprint.
    b.outline.low = {x0, y0, 0};
    b.outline.high = {x1, y1, height};
    return b;
}

// A block's lots: one building, two side by side, or four.
void PlanBlock(int i, int j, RANDOM* random, std::vector<BUILDINGPLAN>* plans) {
    // The lot is the block with half a street width taken off each side.
    float x0 = Street(i) + kStreet / 2, y0 = Street(j) + kStreet / 2;
    float x1 = Street(i + 1) - kStreet / 2, y1 = Street(j + 1) - kStreet / 2;
    float tallness = Tallness((x0 + x1) / 2, (y0 + y1) / 2);
    float layout = random->Uniform();
    std::vector<BOX> lots;
    // Three layouts: one lot 30% of the time, two lots 35%, four lots 35%.
    if (layout < 0.3f) {
        lots.push_back({{x0, y0, 0}, {x1, y1, 0}});
    } else if (layout < 0.65f) {
        // The split is rounded to steps of 0.025: a draw of 0.47 gives 9.4, then 9.5, then 0.475.
        float split = HalfMetre(random->Range(0.4f, 0.6f) * 20) / 20;
        if (random->Chance(0.5f)) {
            float xs = HalfMetre(Lerp(x0, x1, split));
            lots.push_back({{x0, y0, 0}, {xs, y1, 0}});
            lots.push_back({{xs, y0, 0}, {x1, y1, 0}});
        } else {
            float ys = HalfMetre(Lerp(y0, y1, split));
            lots.push_back({{x0, y0, 0}, {x1, ys, 0}});
            lots.push_back({{x0, ys, 0}, {x1, y1, 0}});
        }
    } else {
        float xs = HalfMetre(Lerp(x0, x1, random->Range(0.4f, 0.6f)));
        float ys = HalfMetre(Lerp(y0, y1, random->Range(0.4f, 0.6f)));
        lots.push_back({{x0, y0, 0}, {xs, ys, 0}});
        lots.push_back({{xs, y0, 0}, {x1, ys, 0}});
        lots.push_back({{x0, ys, 0}, {xs, y1, 0}});
        lots.push_back({{xs, ys, 0}, {x1, y1, 0}});
    }
    for (const BOX& lot : lots) {
        // Lots within 12 m of the channel stay empty, leaving the banks open.
        if (NearRiver(lot.low.x, lot.low.y, lot.high.x, lot.high.y, 12)) continue;
        // Each lot draws its own setback of 3–9 m on all four sides.
        float margin = HalfMetre(random->Range(3, 9));
        plans->push_back(PlanBuilding(lot.low.x + margin, lot.low.y + margin, lot.high.x - margin,
                                      lot.high.y - margin, tallness, random));
    }
}

// Block (0, 0) is left out of planning; AddLandmark builds it.
bool IsLandmarkBlock(int i, int j) { return i == 0 && j == 0; }

const std::vector<BUILDINGPLAN>& Plans() {
    // Built once on first use. Both the meshes and Buildings read this same list, so outlines
    // always match the geometry.
    static const std::vector<BUILDINGPLAN> plans = [] {
        std::vector<BUILDINGPLAN> all;
        // A fixed seed, and every block draws in order. Adding or removing a single random call
        // reshapes every block after it.
        RANDOM random(1986);
        for (int j = -kHalfBlocks; j < kHalfBlocks; ++j)
            for (int i = -kHalfBlocks; i < kHalfBlocks; ++i) {
                // The test uses the block's centre, half a pitch past its lower street lines.
                float cx = Street(i) + kPitch / 2, cy = Street(j) + kPitch / 2;
                if (InPark(cx, cy) || IsLandmarkBlock(i, j)) continue;
                PlanBlock(i, j, &random, &all);
            }
        return all;
    }();
    return plans;
}
}  // namespace

const std::vector<BUILDING>& Buildings() {
    static const std::vector<BUILDING> buildings = [] {
        std::vector<BUILDING> all;
        for (const BUILDINGPLAN& plan : Plans()) all.push_back(plan.outline);
        // The landmark's entry is an 80 m square using style index 1, appended after every planned
        // building.
        all.push_back({{kLandmark.x - 40, kLandmark.y - 40, 0}, {kLandmark.x + 40, kLandmark.y + 40, kLandmarkHeight}, 1});
        return all;
    }();
    return buildings;
}

// Scans every building on each call. Returns the highest top whose outline contains the point,
// edges included, or 0 on open ground.
float RoofAt(float x, float y) {
    float top = 0;
    for (const BUILDING& b : Buildings())
        if (x >= b.low.x && x <= b.high.x && y >= b.low.y && y <= b.high.y) top = std::max(top, b.high.z);
    return top;
}

// ---- materials ----

const char* const kMaterials[][2] = {
    {"WALL_APT_L", "APTL.JPG"}, {"WALL_APT_S", "APTS.JPG"}, {"WALL_OFF_L", "OFFL.JPG"},
    {"WALL_OFF_S", "OFFS.JPG"}, {"WALL_TWR_L", "TWRL.JPG"}, {"WALL_TWR_S", "TWRS.JPG"},
    {"LANDMARK_L", "LMKL.JPG"}, {"LANDMARK_S", "LMKS.JPG"}, {"CONC_L", "CONL.JPG"},
    {"CONC_S", "CONS.JPG"},     {"ROOF", "ROOF.JPG"},       {"ROOF2", "ROOF2.JPG"},
    {"STREET", "STRT.JPG"},
    {"PARK", "PARK.JPG"},       {"BANK", "BANK.JPG"},       {"WATER", "WATR.JPG"},
    {"TREE", "TREE.JPG"},       {"POST", "POST.JPG"},       {"LAMP", "LAMP.TGA"},
    {"SKY", "SKY.JPG"},         {"FIELDS", "FLDS.JPG"},     {"CAR_BODY", "CARB.JPG"},
    {"CAR_FRONT", "CARF.TGA"},  {"CAR_BACK", "CARR.TGA"},   {nullptr, nullptr},
};

void AddCityMaterials(SCENEBUILDER* scene, const PALETTE& palette) {
    // Stops at the null row. The palette prefix is put before each file name, so kDusk's "CT"
    // turns "APTL.JPG" into "CTAPTL.JPG".
    for (int m = 0; kMaterials[m][0]; ++m) scene->AddMaterial(kMaterials[m][0], palette.prefix + kMaterials[m][1]);
}

// ---- geometry ----

namespace {
void LitByFacing(MESH* mesh, size_t first, const char* lit, const char* shaded,
                 const char* roof = "ROOF") {
    // Walls facing kSun take the lit name, the others the shaded one; the roof name fills the
    // first two slots.
    PaintByFacing(mesh, first, FACING{roof, roof, lit, shaded, kSun});
}

void AddGroundTile(MESH* m, int i, int j) {
    float x0 = Street(i), y0 = Street(j);
    float cx = x0 + kPitch / 2, cy = y0 + kPitch / 2;
    if (InPark(cx, cy)) {
        // One park picture across its three by three tiles.
        const float size = 3 * kPitch;
        // This is the tile's place in the park as a fraction of its width, so the one picture runs
        // on across tiles: the tile starting at Street(-3) gets an x offset of 1/3.
        VEC2 offset{(x0 - Street(-4)) / size, (y0 - Street(2)) / size};
        AddGrid(m, {x0, y0, 0}, kPitch, kPitch, 1, 1, SURFACE("PARK", size, size, offset));
    } else if (NearRiver(x0, y0, x0 + kPitch, y0 + kPitch, 2)) {
        size_t first = m->triangles.size();
        // An 8 by 8 grid raised by GroundHeight so the banks can dip. Faces lower than -0.4 m are
        // then painted as bank.
        AddGrid(m, {x0, y0, 0}, kPitch, kPitch, 8, 8, SURFACE("STREET", kPitch, kPitch), GroundHeight);
        PaintBy(m, first, [](VEC3 c, VEC3) { return c.z < -0.4f ? "BANK" : "STREET"; });
    } else {
        AddGrid(m, {x0, y0, 0}, kPitch, kPitch, 1, 1, SURFACE("STREET", kPitch, kPitch));
    }
}

// Fields round the city, out to where the sky meets them, in cells small
// enough that the fog (worked out at the corners) stays true.
void AddOutskirts(MESH* m) {
    // Four strips surround the square of half-size kEdge out to 10,000 m: full-width strips south
    // and north, narrower ones west and east between them.
    const float far = 10000, cell = 1000;
    for (int side = 0; side < 4; ++side) {
        VEC3 corner;
        float sx, sy;
        switch (side) {
            case 0: corner = {-far, -far, 0}, sx = 2 * far, sy = far - kEdge; break;
            case 1: corner = {-far, kEdge, 0}, sx = 2 * far, sy = far - kEdge; break;
            case 2: corner = {-far, -kEdge, 0}, sx = far - kEdge, sy = 2 * kEdge; break;
            default: corner = {kEdge, -kEdge, 0}, sx = far - kEdge, sy = 2 * kEdge; break;
        }
        // Each cell is about 1,000 m: a 20,000 m strip gets 20 columns. std::max keeps at least
        // one cell.
        AddGrid(m, corner, sx, sy, std::max(1, (int)(sx / cell)), std::max(1, (int)(sy / cell)),
                SURFACE("FIELDS", 400, 400));
    }
}

void AddWater(MESH* m) {
    std::vector<VEC3> course;
    // The river's course is sampled every 60 m, running from 50 m beyond each edge, at water
    // level. The cross-section reaches kRiverHalf + 8 to each side.
    for (float x = -kEdge - 50; x <= kEdge + 50; x += 60) course.push_back({x, RiverY(x), kWaterLevel});
    Extrude(m, {{kRiverHalf + 8, 0}, {-kRiverHalf - 8, 0}}, false, course, false, SURFACE("WATER", 240, 240));
}

void AddBuilding(MESH* m, const BUILDINGPLAN& b) {
    const STYLE& style = kStyles[b.outline.style];
    // One texture tile covers eight storeys.
    float tile = 8 * style.floor;
    for (const BOX& tier : b.tiers) {
        size_t first = m->triangles.size();
        // The v offset starts each tier's windows where the tier below left off: offices (tile 32
        // m) with a tier from 88 m get 2.75. uOffset shifts the bays.
        SURFACE walls(style.lit, tile, tile, {b.uOffset, tier.low.z / tile});
        AddBox(m, tier.low, tier.high, walls, SURFACE(b.roof, 40, 40), BOX_OPEN_BOTTOM);
        LitByFacing(m, first, style.lit, style.shaded, b.roof);
    }
    for (const BOX& box : b.roofBoxes) {
        size_t first = m->triangles.size();
        AddBox(m, box.low, box.high, SURFACE("CONC_L", 8, 8), SURFACE("ROOF", 40, 40), BOX_OPEN_BOTTOM);
        LitByFacing(m, first, "CONC_L", "CONC_S");
    }
}

void AddBridge(MESH* m, int k) {
    float x = Street(k), y = RiverY(x);
    // The deck spans the channel plus 8 m beyond each side.
    float y0 = y - kChannelHalf - 8, y1 = y + kChannelHalf + 8;
    size_t first = m->triangles.size();
    // The deck's top continues the street's own texture.
    AddBox(m, {x - 14, y0, -1.8f}, {x + 14, y1, 0.3f}, SURFACE("CONC_L", 10, 4),
           SURFACE("STREET", kPitch, kPitch, {(x - 14) / kPitch, y0 / kPitch}), BOX_ALL);
    // Parapets 0.4 m wide and 1.2 m high run along both edges of the 28 m deck.
    for (float side : {-13.6f, 13.2f})
        AddBox(m, {x + side, y0, 0.3f}, {x + side + 0.4f, y1, 1.5f}, SURFACE("CONC_L", 6, 2), BOX_OPEN_BOTTOM);
    // Two piers stand 40 m either side of the river's centre and reach down to -12.
    for (float py : {y - 40, y + 40})
        AddBox(m, {x - 6, py - 3, -12}, {x + 6, py + 3, -1.8f}, SURFACE("CONC_L", 8, 8), BOX_SIDES);
    PaintByFacing(m, first, FACING{"STREET", "CONC_S", "CONC_L", "CONC_S", kSun});
}

// A lamp post with its head reaching over the street (towards +x turned by
// facing): the head glows.
void AddLamp(MESH* m, VEC3 foot, VEC3 towardStreet) {
    // In the local frame, +x points toward the street. The head box reaches 2.6 m that way from
    // the post.
    AFFINE place = Frame(foot, towardStreet, {0, 0, 1});
    AddBox(m, {-0.25f, -0.25f, 0}, {0.25f, 0.25f, 8.6f}, SURFACE("POST"), BOX_SIDES, place);
    AddBox(m, {-0.3f, -0.45f, 8.6f}, {2.6f, 0.45f, 9.1f}, SURFACE("LAMP"), BOX_ALL, place);
}

bool NearIntersection(float along) {
    // The distance along the street from the nearest multiple of kPitch. At kPitch + 5 it is 5,
    // which is near if kStreet exceeds 5.
    float offset = along - std::round(along / kPitch) * kPitch;
    return std::fabs(offset) < kStreet;
}

// Lamps along the bridged avenues, both ways, on alternate sides.
void AddLamps(MESH* m) {
    const float reach = 1500, spacing = kPitch / 2;
    // Seven street numbers, -9 to 9 in steps of 3. Each is used both as a north-south line and as
    // an east-west line.
    for (int k = -9; k <= 9; k += 3)
        for (float along = -reach + spacing / 4; along <= reach; along += spacing) {
            if (NearIntersection(along)) continue;
            // The side flips every spacing: fmod over two spacings picks -1 for the first half and
            // +1 for the second.
            float line = Street(k), side = std::fmod(along + reach, 2 * spacing) < spacing ? -1.0f : 1.0f;
            // Along the north-south street x = line, and the east-west street y = line.
            if (RiverDistance(line, along) > kChannelHalf + 10)
                AddLamp(m, {line + side * (kStreet / 2 - 1.5f), along, 0}, {-side, 0, 0});
            if (RiverDistance(along, line) > kChannelHalf + 10)
                AddLamp(m, {along, line + side * (kStreet / 2 - 1.5f), 0}, {0, -side, 0});
        }
}

// Trees in the park, clear of its paths.
bool OnParkPath(float x, float y) {
    // This is the same square the park picture is laid over in AddGroundTile.
    const float x0 = Street(-4), y0 = Street(2), size = 3 * kPitch;
    return ParkPathDistance((x - x0) / size, (y - y0) / size) < 0.035f;
}

void AddTrees(MESH* m) {
    RANDOM random(77);
    int planted = 0;
    // Rejection sampling: points on a path are drawn again, until 140 trees stand.
    while (planted < 140) {
        float x = random.Range(Street(-4) + 20, Street(-1) - 20);
        float y = random.Range(Street(2) + 20, Street(5) - 20);
        if (OnParkPath(x, y)) continue;
        float r = random.Range(4, 7.5f);
        AddSphere(m, {0, 0, 0}, r, 6, 4, SURFACE("TREE", 0, 0, {random.Uniform(), 0}),
                  Then(Scaling({1, 1, 1.25f}), Translation({x, y, r * 1.2f})));
        ++planted;
    }
}

void AddLandmark(MESH* m) {
    const VEC3 c = kLandmark;
    size_t first = m->triangles.size();
    // A 124 m square podium, 16 m high.
    AddBox(m, {c.x - 62, c.y - 62, 0}, {c.x + 62, c.y + 62, 16}, SURFACE("WALL_OFF_L", 32, 32),
           SURFACE("ROOF", 40, 40), BOX_OPEN_BOTTOM);
    LitByFacing(m, first, "WALL_OFF_L", "WALL_OFF_S");
    first = m->triangles.size();
    // Shaft, the crown's ring, and a dome: (radius, height) from the podium up.
    Lathe(m, {{30, 16}, {28, 200}, {40, 206}, {40, 222}, {26, 228}}, 32, SURFACE("LANDMARK_L", 40, 40),
          Translation(c));
    LitByFacing(m, first, "LANDMARK_L", "LANDMARK_S");
    first = m->triangles.size();
    std::vector<VEC2> dome;
    for (int s = 0; s <= 6; ++s) {
        float a = kPi / 2 * (float)s / 6;
        dome.push_back({26 * std::cos(a), 228 + 20 * std::sin(a)});
    }
    // cos(π/2) in float is not exactly zero, so the top point is pinned to radius 0 and the dome
    // closes on its axis.
    dome.back().u = 0;
    Lathe(m, dome, 32, SURFACE("CONC_L", 20, 20), Translation(c));
    AddCylinder(m, {c.x, c.y, 247}, 1.5f, 0.6f, 45, 6, SURFACE("CONC_L"));
    LitByFacing(m, first, "CONC_L", "CONC_S");
}

// The sky: a dome from above the city to below its horizon, facing inwards.
void AddSky(MESH* m) {
    const float r = 9000;
    std::vector<VEC2> profile;
    for (int i = 0; i <= 12; ++i) {
        // The angle runs from straight up to straight down. The end points are set to radius 0 so
        // both poles close.
        float a = kPi / 2 - kPi * (float)i / 12;
        profile.push_back({i == 0 || i == 12 ? 0 : r * std::cos(a), r * std::sin(a)});
    }
    Lathe(m, profile, 24, SURFACE("SKY"));
}
}  // namespace

void AddCityGeometry(SCENEBUILDER* scene) {
    MESH ground;
    for (int j = -kHalfBlocks; j < kHalfBlocks; ++j)
        for (int i = -kHalfBlocks; i < kHalfBlocks; ++i) AddGroundTile(&ground, i, j);
    AddOutskirts(&ground);
    AddWater(&ground);
    // Only the streets strictly inside the grid are checked for bridges.
    for (int k = -kHalfBlocks + 1; k < kHalfBlocks; ++k)
        if (HasBridge(k)) AddBridge(&ground, k);
    AddTrees(&ground);
    scene->AddStatic("GROUND", ground);

    MESH blocks;
    for (const BUILDINGPLAN& plan : Plans()) AddBuilding(&blocks, plan);
    AddLandmark(&blocks);
    scene->AddStatic("BLOCKS", blocks);

    MESH lamps;
    AddLamps(&lamps);
    scene->AddStatic("LAMPS", lamps);

    MESH sky;
    AddSky(&sky);
    scene->AddStatic("SKY", sky);
}

// ---- traffic ----

namespace {
MESH CarMesh() {
    MESH car;
    // A 4.4 m by 1.9 m body with a cabin on top. +x is the front, matching the heading applied in
    // AddTraffic.
    AddBox(&car, {-2.2f, -0.95f, 0.3f}, {2.2f, 0.95f, 1.1f}, SURFACE("CAR_BODY"), BOX_OPEN_BOTTOM);
    AddBox(&car, {-1.2f, -0.85f, 1.1f}, {1.0f, 0.85f, 1.6f}, SURFACE("CAR_BODY"), BOX_OPEN_BOTTOM);
    // Faces whose normal points within about 25° of +x are painted as the front, and those near -x
    // as the back.
    PaintBy(&car, 0, [](VEC3, VEC3 n) {
        return n.x > 0.9f ? "CAR_FRONT" : n.x < -0.9f ? "CAR_BACK" : "CAR_BODY";
    });
    return car;
}
}  // namespace

void AddTraffic(SCENEBUILDER* scene, int frames, int cars, uint32_t seed) {
    RANDOM random(seed);
    MESH car = CarMesh();
    for (int n = 0; n < cars; ++n) {
        // A stretch of a street near the middle, driven end to end at town speed.
        int k = random.Int(15) - 7;
        bool northSouth = random.Chance(0.5f);
        bool forwards = random.Chance(0.5f);
        float start = random.Range(-1500, 900);
        // For the 1,650-frame dusk scene this is 14 × 33 = 462 m; for 930 frames it is 260.4 m.
        float distance = 14 * (float)frames / 50;  // 14 m/s at the flight's 50 frames a second
        // North-south cars going forwards (+y) keep 4.5 m east of the centre line. East-west cars
        // going forwards (+x) keep 4.5 m south of it, because that lane is subtracted.
        float lane = (forwards ? 1 : -1) * 4.5f;   // keep to the right
        float from = forwards ? start : start + distance, to = forwards ? start + distance : start;
        VEC3 a = northSouth ? VEC3{Street(k) + lane, from, 0} : VEC3{from, Street(k) - lane, 0};
        VEC3 b = northSouth ? VEC3{Street(k) + lane, to, 0} : VEC3{to, Street(k) - lane, 0};
        // Routes that would cross the river are dropped unless they run north-south on a bridged
        // street. Every car draws its random values before this test, so a skipped car leaves
        // later cars unchanged; names keep n + 1, so numbers can have gaps.
        if (NearRiver(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y), 0) &&
            !(northSouth && HasBridge(k)))
            continue;
        int node = scene->AddObject("CAR" + std::to_string(n + 1), car);
        // Each car drives from a to b over the whole scene, with no loop.
        scene->Node(node).position = PathTrack({a, b}, 0, frames - 1, false, false);
        float heading = std::atan2(b.y - a.y, b.x - a.x);
        // A single key holds the heading for the whole drive.
        scene->Node(node).rotation = RotationTrack({{0, AxisAngle({0, 0, 1}, heading)}});
    }
}

}  // namespace city
