// Write3DS: the editor section (materials, meshes, lights, cameras) and the
// keyframer section (nodes with their tracks, the segment) of a 3DS file.
#include "tools/writer3ds/writer3ds.h"

#include "tools/writer3ds/chunk_writer.h"

namespace {
// Chunk ids, as the reader knows them.
enum : uint16_t {
    kMain = 0x4D4D,
    kVersion = 0x0002,
    kEditor = 0x3D3D,
    kMeshVersion = 0x3D3E,
    kMaterialBlock = 0xAFFF,
    kMaterialName = 0xA000,
    kTwoSided = 0xA081,
    kWire = 0xA085,
    kTextureMap = 0xA200,
    kMapFileName = 0xA300,
    kNamedObject = 0x4000,
    kTriangleMesh = 0x4100,
    kVertexList = 0x4110,
    kFaceList = 0x4120,
    kMaterialGroup = 0x4130,
    kMappingList = 0x4140,
    kLocalFrame = 0x4160,
    kLight = 0x4600,
    kColour = 0x0010,
    kSpotLight = 0x4610,
    kCamera = 0x4700,
    kKeyframer = 0xB000,
    kSegment = 0xB008,
    kNodeHeader = 0xB010,
    kInstanceName = 0xB011,
    kPivot = 0xB013,
    kNodeId = 0xB030,
    kPositionTrack = 0xB020,
    kRotationTrack = 0xB021,
    kScaleTrack = 0xB022,
    kFovTrack = 0xB023,
    kRollTrack = 0xB024,
    kColourTrack = 0xB025,
    kMorphTrack = 0xB026,
    kHotspotTrack = 0xB027,
    kFalloffTrack = 0xB028,
};

// ---- editor ------------------------------------------------------------------

void WriteMaterial(CHUNKWRITER& out, const W3DSMATERIAL& material) {
    // A material block holds its name chunk first, then the flag chunks, then the texture map.
    out.Begin(kMaterialBlock);
    out.Begin(kMaterialName);
    out.Text(material.name);
    out.End();
    if (material.twoSided) {
        // A flag chunk has no payload. It is only its 6-byte header, and its presence is the flag.
        out.Begin(kTwoSided);
        out.End();
    }
    if (material.wire) {
        out.Begin(kWire);
        out.End();
    }
    if (!material.textureMap.empty()) {
        out.Begin(kTextureMap);
        // The file name chunk is nested inside the texture map chunk. The two Ends close the inner
        // chunk, then the outer one.
        out.Begin(kMapFileName);
        out.Text(material.textureMap);
        out.End();
        out.End();
    }
    out.End();
}

void WriteMapping(CHUNKWRITER& out, const W3DSMESH& mesh) {
    out.Begin(kMappingList);
    // The count is a 16-bit word. Each entry is two floats, u then v.
    out.U16((uint16_t)mesh.mapping.size());
    for (const auto& uv : mesh.mapping) out.Floats(uv.data(), 2);
    out.End();
}

void WriteFaces(CHUNKWRITER& out, const W3DSMESH& mesh) {
    out.Begin(kFaceList);
    // Each face is four words: three vertex indices, then the flags.
    out.U16((uint16_t)mesh.faces.size());
    for (const W3DSFACE& face : mesh.faces) {
        out.U16(face.a);
        out.U16(face.b);
        out.U16(face.c);
        out.U16(face.flags);
    }
    // The material groups sit inside the face list chunk, after the faces, so the face list's
    // length includes them.
    for (const W3DSGROUP& group : mesh.groups) {
        out.Begin(kMaterialGroup);
        // Each group is the material name with its NUL, a count, then indices into mesh.faces.
        out.Text(group.material);
        out.U16((uint16_t)group.faces.size());
        for (uint16_t face : group.faces) out.U16(face);
        out.End();
    }
    out.End();
}

void WriteMesh(CHUNKWRITER& out, const W3DSMESH& mesh) {
    out.Begin(kNamedObject);
    out.Text(mesh.name);
    out.Begin(kTriangleMesh);
    out.Begin(kVertexList);
    out.U16((uint16_t)mesh.vertices.size());
    for (const auto& vertex : mesh.vertices) out.Floats(vertex.data(), 3);
    out.End();
    bool hasMapping = !mesh.mapping.empty();
    // mappingAfterFaces moves the mapping chunk from before the local frame and the face list to
    // after the face list, so the order of sibling chunks can vary.
    if (hasMapping && !mesh.mappingAfterFaces) WriteMapping(out, mesh);
    if (mesh.hasLocalFrame) {
        out.Begin(kLocalFrame);
        // The twelve floats are the X, Y and Z axes, then the origin.
        out.Floats(mesh.localFrame, 12);
        out.End();
    }
    WriteFaces(out, mesh);
    if (hasMapping && mesh.mappingAfterFaces) WriteMapping(out, mesh);
    // These close the triangle mesh chunk, then the named object chunk.
    out.End();
    out.End();
}

void WriteLight(CHUNKWRITER& out, const W3DSLIGHT& light) {
    out.Begin(kNamedObject);
    out.Text(light.name);
    out.Begin(kLight);
    // The position is payload of the light chunk itself and comes before its colour and spot
    // sub-chunks.
    out.Floats(light.position, 3);
    out.Begin(kColour);
    out.Floats(light.colour, 3);
    out.End();
    if (light.spot) {
        out.Begin(kSpotLight);
        out.Floats(light.target, 3);
        out.Float(light.hotspot);
        out.Float(light.falloff);
        out.End();
    }
    out.End();
    out.End();
}

void WriteCamera(CHUNKWRITER& out, const W3DSCAMERA& camera) {
    out.Begin(kNamedObject);
    out.Text(camera.name);
    out.Begin(kCamera);
    // The camera has no sub-chunks: position, target, bank and lens are all its payload.
    out.Floats(camera.position, 3);
    out.Floats(camera.target, 3);
    out.Float(camera.bank);
    out.Float(camera.lens);
    out.End();
    out.End();
}

void WriteEditor(CHUNKWRITER& out, const W3DSSCENE& scene) {
    out.Begin(kEditor);
    out.Begin(kMeshVersion);
    out.U32(3);
    out.End();
    for (const W3DSMATERIAL& material : scene.materials) WriteMaterial(out, material);
    for (const W3DSMESH& mesh : scene.meshes) WriteMesh(out, mesh);
    for (const W3DSLIGHT& light : scene.lights) WriteLight(out, light);
    for (const W3DSCAMERA& camera : scene.cameras) WriteCamera(out, camera);
    out.End();
}

// ---- keyframer -----------------------------------------------------------------

void WriteSpline(CHUNKWRITER& out, const W3DSSPLINE& spline) {
    // The order of this array is the order of flag bits 0 to 4.
    const float parameters[5] = {spline.tension, spline.continuity, spline.bias, spline.easeTo,
                                 spline.easeFrom};
    // The low five bits of extraFlags are dropped, so that only non-zero parameters set them. For
    // example, tension 0.5 with extraFlags 0x0020 gives flags 0x0021, and the floats 0.5 and 0.0
    // follow.
    uint16_t flags = spline.extraFlags & 0xFFE0;
    for (int bit = 0; bit < 5; ++bit)
        if (parameters[bit] != 0) flags |= (uint16_t)(1u << bit);
    out.U16(flags);
    // One float follows for each set bit, in bit order. Bits 5 to 15 each carry 0.
    for (int bit = 0; bit < 16; ++bit) {
        if (!(flags & (1u << bit))) continue;
        out.Float(bit < 5 ? parameters[bit] : 0.0f);
    }
}

void WriteValue(CHUNKWRITER& out, const W3DSFLOATKEY& key) { out.Float(key.value); }
void WriteValue(CHUNKWRITER& out, const W3DSVECTORKEY& key) {
    out.Float(key.x);
    out.Float(key.y);
    out.Float(key.z);
}
void WriteValue(CHUNKWRITER& out, const W3DSROTKEY& key) {
    out.Float(key.angle);
    out.Float(key.x);
    out.Float(key.y);
    out.Float(key.z);
}
void WriteValue(CHUNKWRITER& out, const W3DSMORPHKEY& key) { out.Text(key.target); }

// Header: flags, two unused words, key count; then each key: frame, spline
// flags and parameters, value.
template <class KEY>
void WriteTrack(CHUNKWRITER& out, uint16_t id, const W3DSTRACK<KEY>& track) {
    // A track without keys is left out entirely, chunk and all.
    if (track.keys.empty()) return;
    out.Begin(id);
    out.U16(track.flags);
    // The two unused words follow the flags, so the header is 14 bytes including the key count.
    out.U32(0);
    out.U32(0);
    out.U32((uint32_t)track.keys.size());
    for (const KEY& key : track.keys) {
        // Each key is written as its frame, then its spline flags and parameters, then its value
        // through the overload that fits its type.
        out.U32(key.frame);
        WriteSpline(out, key.spline);
        WriteValue(out, key);
    }
    out.End();
}

void WriteNode(CHUNKWRITER& out, const W3DSNODE& node, int16_t index) {
    // chunkId picks the kind of node. Its id chunk comes first and carries the node's position in
    // scene.nodes.
    out.Begin(node.chunkId);
    out.Begin(kNodeId);
    out.I16(index);
    out.End();
    out.Begin(kNodeHeader);
    out.Text(node.name);
    // Two zero words lie between the name and the parent index.
    out.U16(0);
    out.U16(0);
    // The parent is another node's index among the node chunks, or -1 for none.
    out.I16(node.parent);
    out.End();
    if (!node.instance.empty()) {
        out.Begin(kInstanceName);
        out.Text(node.instance);
        out.End();
    }
    if (node.hasPivot) {
        out.Begin(kPivot);
        out.Floats(node.pivot, 3);
        out.End();
    }
    // The tracks go out in chunk-id order, and each is skipped when it has no keys.
    WriteTrack(out, kPositionTrack, node.position);
    WriteTrack(out, kRotationTrack, node.rotation);
    WriteTrack(out, kScaleTrack, node.scale);
    WriteTrack(out, kFovTrack, node.fov);
    WriteTrack(out, kRollTrack, node.roll);
    WriteTrack(out, kColourTrack, node.colour);
    WriteTrack(out, kMorphTrack, node.morph);
    WriteTrack(out, kHotspotTrack, node.hotspot);
    WriteTrack(out, kFalloffTrack, node.falloff);
    out.End();
}

void WriteKeyframer(CHUNKWRITER& out, const W3DSSCENE& scene) {
    out.Begin(kKeyframer);
    if (scene.hasSegment) {
        out.Begin(kSegment);
        // The segment is given as its start frame, then its end frame.
        out.U32(scene.segmentStart);
        out.U32(scene.segmentEnd);
        out.End();
    }
    // Node indices are cast to 16 bits, matching the I16 the id chunk and the parent field use.
    for (size_t i = 0; i < scene.nodes.size(); ++i) WriteNode(out, scene.nodes[i], (int16_t)i);
    out.End();
}
}  // namespace

std::vector<uint8_t> Write3DS(const W3DSSCENE& scene) {
    CHUNKWRITER out;
    // The main chunk wraps the version, the editor and the optional keyframer. It closes last, so
    // its length covers the whole file.
    out.Begin(kMain);
    out.Begin(kVersion);
    out.U32(3);
    out.End();
    WriteEditor(out, scene);
    // The keyframer section is written only when there are nodes or a segment.
    if (!scene.nodes.empty() || scene.hasSegment) WriteKeyframer(out, scene);
    out.End();
    return out.Data();
}

bool Save3DS(const W3DSSCENE& scene, const char* path) {
    // Yields false when the file cannot be opened, written whole or closed.
    return SaveBytes(path, Write3DS(scene));
}
