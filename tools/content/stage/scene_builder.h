// SCENEBUILDER: puts a scene together for the 3DS writer: materials, the
// geometry that stands still, objects that move (with pivots, hierarchy and a
// modelling package's local frames), dummies, cameras, lights and the frame
// count; then adds the file and checks it against the content set.
//
//   SCENEBUILDER scene("city.3ds");
//   scene.AddMaterial("CTWALL", "CTWALL1.JPG");           // every face needs a texture
//   scene.AddStatic("BLOCKS", blocks);                     // split at 65,535 vertices
//   int car = scene.AddObject("CAR01", carMesh, {});        // a moving thing
//   scene.Node(car).position = PathTrack(route, 0, 1600);
//   scene.Node(car).rotation = HeadingsAlong(scene.Node(car).position);
//   scene.AddCamera("Camera01", CameraMove(keys, 0, 1650));
//   scene.SetFrames(1651);
//   scene.AddTo(set);                                       // after the textures
//
// What the engine does with it: a static mesh has no keyframer node and is
// drawn where it was modelled; an object is drawn by its node's matrix
// (rotation, then scale, then position, then its parents'). Nodes are
// evaluated in the order they are added, so parents come first (the builder
// enforces it). Every mesh's material must be one added here with a texture:
// a face without one draws flat white.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/content/content_set.h"
#include "tools/content/geometry/mesh.h"
#include "tools/content/stage/keys.h"
#include "tools/writer3ds/writer3ds.h"

// The 3DS limits on one mesh (counts are 16-bit in the file).
enum { MESH_MAX_VERTICES = 65535, MESH_MAX_FACES = 65535 };

// Splits a mesh into 3DS meshes within the limits, in triangle order, each
// with its own vertices, mapping and material groups; named name, name_2, ...
std::vector<W3DSMESH> SplitMesh(const MESH& mesh, const std::string& name);

struct OBJECTPLACE {
    int parent = -1;   // node index of the parent object or dummy; -1 none
    VEC3 pivot{0, 0, 0};  // in the mesh's own coordinates: the point it turns
                          // about and that its position track moves
    // As a modelling package saves objects: the vertices in world coordinates
    // (frame applied) with the object's frame beside them; the reader takes
    // the frame back out. The drawing is the same either way.
    bool writeLocalFrame = false;
    AFFINE frame;
};

class SCENEBUILDER {
public:
    explicit SCENEBUILDER(std::string fileName) : m_FileName(std::move(fileName)) {}

    void AddMaterial(const std::string& name, const std::string& textureMap, bool twoSided = false);

    // Geometry that never moves; split into meshes of at most 65,535 vertices.
    void AddStatic(const std::string& name, const MESH& mesh);

    // An object with a keyframer node; returns the node's index. mesh is in the
    // object's own coordinates; it must fit one 3DS mesh (animate a dummy over
    // several objects for more). Without tracks it stays at its own origin.
    int AddObject(const std::string& name, const MESH& mesh, const OBJECTPLACE& place = {});
    // A mesh that exists only as a morph target: placed far out of sight.
    void AddMorphTarget(const std::string& name, const MESH& mesh);
    // A dummy: a node with tracks but no mesh, to carry children.
    int AddDummy(const std::string& name, int parent = -1);
    W3DSNODE& Node(int index) { return m_Scene.nodes[(size_t)index]; }

    // A camera with its node and its target's node; returns the camera node's index.
    int AddCamera(const std::string& name, const CAMERATRACKS& tracks);
    // An omni light or a spot light (with a target) and its node(s); returns the
    // light node's index. colour 0 to 1.
    int AddOmniLight(const std::string& name, VEC3 position, VEC3 colour);
    int AddSpotLight(const std::string& name, VEC3 position, VEC3 target, VEC3 colour,
                     float hotspot, float falloff);

    // The frame count the effects see (frames 0 to count - 1).
    void SetFrames(uint32_t count);

    // Checks the scene (materials of every face exist and name a texture; names
    // unique; parents before children) and writes it: a generator bug aborts
    // with the reason.
    std::vector<uint8_t> Bytes() const;
    // Adds the file to the set; every texture it names must be in the set already.
    void AddTo(CONTENTSET* set) const;

    const W3DSSCENE& Scene() const { return m_Scene; }
    const std::string& FileName() const { return m_FileName; }

private:
    int AddNode(W3DSNODE node);

    std::string m_FileName;
    W3DSSCENE m_Scene;
};
