// The real 3DS files the scene benchmarks measure, read in place from the
// shared fixtures folder beside the checkout (QUILLON_FIXTURES, set by
// bench/CMakeLists.txt). A benchmark whose file is absent skips itself.
#pragma once

#include <cstdio>
#include <string>

struct FIXTURE {
    const char* label;
    const char* path;  // below the 3ds-real folder
};

inline std::string FixturePath(const FIXTURE& fixture) {
    return std::string(QUILLON_FIXTURES) + "/3ds-real/" + fixture.path;
}

inline bool Present(const std::string& path) {
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) return false;
    fclose(file);
    return true;
}

// The heaviest files: the most vertices, the most faces of one texture, the most
// meshes and nodes, the most rotation keys.
const FIXTURE kSkeleton = {"skeleton, 33k vertices",
                           "blitz-research__blitz3d/_release/samples/birdie/LodMesh/SKELETON.3DS"};
const FIXTURE kFaces = {"pyramid, 31k faces of one texture",
                        "assimp__assimp/test/models-nonbsd/3DS/pyramob.3DS"};
const FIXTURE kMeshes = {"187 meshes, 402 nodes", "gx__test3dmodels/test.3ds"};
const FIXTURE kRobot = {"58-node robot, 7505 rotation keys",
                        "blitz-research__blitz3d/_release/samples/mak/anim/makbot/mak_robotic.3DS"};
