// The fleet's steamers and the fisherman's boat: hulls lofted from stations
// along their length, with deck, bridge and funnel; masts and flags come as
// separate meshes so that a scene can hang them in a hierarchy (ship → masts
// → flags) and wave the flags by morphing.
//
// Ship axes: x ahead, y to port, z up, the waterline at z = 0, the middle of
// the hull at the origin.
//
//   SHIPMATERIALS look;               // names of the scene's materials
//   SHIPPARTS steamer = Steamer(SHIPDESIGN(), look);
//   int hull = scene.AddObject("HULL1", steamer.body, {dummy});
//   MESH mast = Mast(28, 14, look.mast);
//   MESH flag = Flag(0.25f, look.flag);
#pragma once

#include <string>
#include <vector>

#include "tools/content/geometry/mesh.h"
#include "tools/content/textures/canvas.h"

struct SHIPMATERIALS {
    std::string hullLit = "HULL_L", hullShade = "HULL_S", deck = "DECK";
    std::string houseLit = "HOUSE_L", houseShade = "HOUSE_S", roof = "ROOF";
    std::string funnel = "FUNNEL", mast = "MAST", flag = "FLAG";
    VEC3 light{1, 0.5f, 0};  // where the light comes from, in ship axes
};

struct SHIPDESIGN {
    float length = 90, beam = 14, freeboard = 6, draft = 5;
    float sheer = 3;          // how much the deck rises towards the bow
    bool house = true;        // bridge and funnel amidships
    bool open = false;        // no deck: the inside of the hull shows (a rowing boat)
    float funnelHeight = 14;
};

struct SHIPPARTS {
    MESH body;              // hull, deck, bridge and funnel
    VEC3 foreMast, aftMast; // feet of the masts, on the deck
    VEC3 funnelTop;
};

SHIPPARTS Steamer(const SHIPDESIGN& design, const SHIPMATERIALS& materials);

// The hull alone (sides, transom and deck) lofted from stations, its sides
// mapped with u along the length (one repeat per hullTile) and v from the
// keel (0) to the bow's deck edge (1). An open hull has no deck; its inside
// shows, in the deck's material.
void AddHull(MESH* mesh, const SHIPDESIGN& design, const SHIPMATERIALS& materials, float hullTile);

// The deck height at a point along the hull (x from -length/2 to +length/2).
float DeckHeight(const SHIPDESIGN& design, float x);

// A mast from its foot at the origin up z, with a yard of the given span across (y).
MESH Mast(float height, float yard, const std::string& material);

// A flag hanging from its hoist at the origin (top corner), streaming aft
// (-x) and rippling at a phase (0 to 1) of its cycle; both sides drawn. Same
// vertices in the same order at every phase.
MESH Flag(float phase, const std::string& material, float length = 7, float drop = 4.5f);

class SCENEBUILDER;

// How a fleet's textures are painted: a sound ship in the light of its scene,
// or a wreck gone to rust.
struct SHIPPAINT {
    COLOUR hull = Hex(0x34404C), house = Hex(0xB4BAC0), funnel = Hex(0x9A7E56);
    COLOUR light = Hex(0xFFF4E0);   // on the lit faces
    COLOUR shade = Hex(0x5A6A84);   // on the faces in shade (a multiplier)
    float rust = 0.15f;             // 0 to 1
};
// Textures named prefix + "HULL_L.JPG", "HULL_S.JPG", "DECK.JPG", "HOUS_L.JPG",
// "HOUS_S.JPG", "ROOF.JPG", "FUNL.JPG", "MAST.JPG" and "FLAG.TGA"; and the
// materials of the defaults in SHIPMATERIALS naming them.
void PaintShipTextures(CONTENTSET* set, const std::string& prefix, const SHIPPAINT& paint);
void AddShipMaterials(SCENEBUILDER* scene, const std::string& prefix);
