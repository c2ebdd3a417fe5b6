// city2.3ds — the city at night.
//
// The effect draws this scene in black fog turned inside out: it starts at the
// camera's target (its north coordinate, plus 1,100) and ends behind the
// camera, so whatever is nearer than the target sinks into darkness and
// whatever lies round and beyond it stays fully lit, out to the horizon.
//
// Storyboard (0.033 frames a millisecond, 114 to 142 s):
//   0     on the south bank, west of the centre, low over the dark embankment;
//         across the black river the lit towers of downtown
//   0-929 a slow track east along the bank, rising a little, the view
//         turning with it: the landmark tower passes across the middle,
//         masts blinking red on the tallest towers, cars crossing the bridges
//
// The camera stays about 1,150 m south of its target, which keeps the fog's
// start (target north + 1,100) a little short of the target: the target
// and everything behind it lit, the near bank dark.
#include "tools/content/scenes/city2.h"

#include <cmath>

#include "tools/content/geometry/primitives.h"
#include "tools/content/scenes/city_plan.h"
#include "tools/content/scenes/city_textures.h"
#include "tools/content/stage/scene_builder.h"
#include "tools/content/textures/canvas.h"

namespace {
const city::PALETTE kNight{"NT", true};

// ---- the cast: blinking masts ----

void PaintBeacon(CONTENTSET* set) {
    CANVAS beacon(16, 16);
    beacon.Paint([](float u, float v) {
        float d = std::hypot(u - 0.5f, v - 0.5f);
        return Mix(Hex(0xFFD0C0), Hex(0xFF2010), std::fmin(1.0f, d * 2));
    });
    AddTgaTexture(set, "NTBEACON.TGA", beacon);
}

// A red light on every mast, blinking once every 1.2 seconds of scene time
// (each a little out of step with the others).
void AddBeacons(SCENEBUILDER* scene) {
    MESH light;
    AddBox(&light, {-1.5f, -1.5f, -1.5f}, {1.5f, 1.5f, 1.5f}, SURFACE("BEACON"));
    int n = 0;
    for (const city::BUILDING& b : city::Buildings()) {
        if (b.high.z < 170) continue;
        VEC3 top = (b.low + b.high) * 0.5f;
        top.z = b.high.z + 30;  // the mast's tip
        int node = scene->AddObject("BEACON" + std::to_string(++n), light);
        scene->Node(node).position = Still(top);
        std::vector<VKEY> blink;
        const float period = 40, off = 0.001f;
        for (float f = (float)(n * 7 % 40); f < kCity2Frames; f += period) {
            blink.push_back({f, {off, off, off}, Corner()});
            blink.push_back({f + 1, {1, 1, 1}, Corner()});
            blink.push_back({f + 8, {1, 1, 1}, Corner()});
            blink.push_back({f + 9, {off, off, off}, Corner()});
        }
        scene->Node(node).scale = VectorTrack(blink);
    }
}

// Lights the file carries for the record of the night (the effect does its
// own lighting): sodium lamps on the bank, a spot on the landmark whose
// colour breathes.
void AddLights(SCENEBUILDER* scene) {
    scene->AddOmniLight("Sodium01", {-400, -1080, 12}, {1, 0.62f, 0.25f});
    scene->AddOmniLight("Sodium02", {200, -1000, 12}, {1, 0.62f, 0.25f});
    int spot = scene->AddSpotLight("Floodlight", city::kLandmark + VEC3{0, -300, 20},
                                   city::kLandmark + VEC3{0, 0, 150}, {0.9f, 0.9f, 1}, 20, 35);
    scene->Node(spot).colour = VectorTrack({{0, {0.9f, 0.9f, 1}}, {465, {1, 0.8f, 0.6f}},
                                            {929, {0.9f, 0.9f, 1}}});
}

// ---- the camera ----

CAMERATRACKS Track() {
    return CameraMove({{{-900, -1270, 150}, {-420, -230, 90}, 0, 55},
                       {{-320, -1220, 175}, {-40, -120, 120}, -1, 55},
                       {{280, -1160, 200}, {150, -20, 150}, -1, 55},
                       {{760, -1080, 230}, {320, 80, 170}, kCity2Frames - 1, 55}},
                      0, kCity2Frames - 1, 55);
}
}  // namespace

void BuildCity2(CONTENTSET* set) {
    city::PaintCityTextures(set, kNight);
    PaintBeacon(set);

    SCENEBUILDER scene("city2.3ds");
    city::AddCityMaterials(&scene, kNight);
    scene.AddMaterial("BEACON", "NTBEACON.TGA");

    city::AddCityGeometry(&scene);
    city::AddTraffic(&scene, kCity2Frames, 40, 9);
    AddBeacons(&scene);
    AddLights(&scene);

    scene.AddCamera("Camera01", Track());
    scene.SetFrames(kCity2Frames);
    scene.AddTo(set);
}
