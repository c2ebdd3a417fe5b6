// rokets.3ds — the rockets in flight.
//
// Storyboard (the effect starts at frame 830 and plays 77 frames a second
// for 8.4 s, to about frame 1,480; the frames before are never shown, but the
// flight is whole from its start):
//   0     three rockets break out of the cloud deck climbing steeply, in
//         echelon, the camera chasing from behind and above
//   ~600  levelled off some 350 m above the clouds, turning gently left and
//         gathering speed; the heaps of cumulus stream past below
//   830   (the effect's first frame) chasing from behind and to the right:
//         flames, trails lit pink by the sun setting off to the left
//   1000  the camera draws up alongside, banking a little
//   1160  abreast of the lead, looking across the echelon into the sunset:
//         the rockets dark against the glow, trails glowing
//   1310  dropping under the formation's level, flames against the sky
//   1480  falling behind on a long lens as the rockets pull away towards the
//         night, between towering clouds
#include "tools/content/scenes/rokets.h"

#include "tools/content/scenes/rokets_flight.h"
#include "tools/content/scenes/rokets_set.h"
#include "tools/content/stage/scene_builder.h"

void BuildRokets(CONTENTSET* set) {
    rokets::PaintRoketsTextures(set);
    SCENEBUILDER scene("rokets.3ds");
    rokets::AddRoketsMaterials(&scene);
    CAMERATRACKS chase = rokets::Chase();
    rokets::AddSky(&scene, chase.position);
    rokets::AddClouds(&scene);
    rokets::AddRockets(&scene, rokets::SunDirection() + VEC3{0, 0, 0.5f});
    scene.AddCamera("Camera01", chase);
    scene.SetFrames(rokets::kFrames);
    scene.AddTo(set);
}
