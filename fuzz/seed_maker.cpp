// Makes the seeds the corpus script (make-corpora.sh) cannot take from files as
// they are: the unpacker's inputs cut out of archives, track chunks cut out of
// scenes, and small scenes, pictures and animations that cover every kind the
// parsers know, together with the shapes of the resource bombs they refuse.
//
//   seed_maker unpack OUTDIR ARCHIVE...   packed data of every compressed member
//   seed_maker runout OUTDIR NAME ARCHIVE  the archive, each member claiming
//                                         far more than its packed data holds
//   seed_maker tracks OUTDIR SCENE...     every track chunk, with its kind byte
//   seed_maker scenes OUTDIR              scenes written with the 3DS writer
//   seed_maker pictures OUTDIR            TGA and JPEG pictures
//   seed_maker cvi OUTDIR                 frame animations
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "data/archive_reader.h"
#include "engine/settings.h"
#include "tools/writer3ds/writer3ds.h"

namespace {
using BYTES = std::vector<uint8_t>;

// Set by main from the second argument before any Save; the directory must already exist, as Save
// only opens files in it.
std::string g_OutDir;
int g_Written = 0;

// A file that cannot be opened or fully written ends the run with status 1, so main's summary line
// is never printed for a partial set.
void Save(const std::string& name, const BYTES& bytes) {
    std::string path = g_OutDir + "/" + name;
    FILE* file = fopen(path.c_str(), "wb");
    if (!file || fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        fprintf(stderr, "seed_maker: cannot write %s\n", path.c_str());
        exit(1);
    }
    fclose(file);
    ++g_Written;
}

// Little-endian: Put24 of 0x123456 appends 0x56, 0x34, 0x12, and Put32 is two Put16 calls, low
// half first.
void Put16(BYTES* bytes, uint32_t value) {
    bytes->push_back((uint8_t)value);
    bytes->push_back((uint8_t)(value >> 8));
}
void Put24(BYTES* bytes, uint32_t value) {
    Put16(bytes, value);
    bytes->push_back((uint8_t)(value >> 16));
}
void Put32(BYTES* bytes, uint32_t value) {
    Put16(bytes, value);
    Put16(bytes, value >> 16);
}

std::string BaseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// ---- the unpacker's inputs ---------------------------------------------------

// The unpack fuzzer's layout: flags, two unpacked sizes, the first member's
// packed size, then packed data.
BYTES UnpackSeed(bool two, uint32_t first, uint32_t second, const BYTES& a, const BYTES& b) {
    // One flags byte and three 24-bit fields make the ten header bytes the unpack fuzzer skips;
    // with one member the third field is written but read only when bit 0 is set.
    BYTES seed;
    seed.push_back(two ? 1 : 0);
    Put24(&seed, first);
    Put24(&seed, second);
    Put24(&seed, (uint32_t)a.size());
    seed.insert(seed.end(), a.begin(), a.end());
    seed.insert(seed.end(), b.begin(), b.end());
    return seed;
}

void UnpackSeeds(int argc, char** argv) {
    ARCHIVEREADER reader;
    reader.SetScrambleConstant(ScrambleConstant());
    // The largest 24-bit value, as unpacked sizes must fit the seed's 24-bit fields.
    const uint32_t kMostUnpacked = 0xFFFFFF;
    for (int i = 0; i < argc; ++i) {
        ARCHIVEINFO info;
        std::vector<uint8_t> mainHeader;
        BYTES previous;
        uint32_t previousSize = 0;
        int index = 0;
        reader.Blocks(argv[i], &info, &mainHeader, [&](const BLOCKVIEW& block) {
            const MEMBERHEADER& header = block.header;
            if (header.type != rar::kFileHeader) return true;
            // Stored, encrypted and directory members and oversized ones give no seed, and neither
            // does a member whose data cannot be read; none of these becomes the next solid
            // predecessor.
            bool usable = !header.IsStored() && !header.IsEncrypted() && !header.IsDirectory() &&
                          header.unpackedSize <= kMostUnpacked;
            BYTES packed;
            if (!usable || !reader.ReadBlockData(block, &packed)) return true;
            std::string name = BaseName(argv[i]) + "." + std::to_string(index++);
            Save("unpack-" + name, UnpackSeed(false, header.unpackedSize, 0, packed, {}));
            // A member that continues a solid stream is also saved as the second half of a pair
            // with the last saved member before it, which the fuzzer decodes as one stream.
            if (header.ContinuesSolid() && !previous.empty())
                Save("unpack-solid-" + name,
                     UnpackSeed(true, previousSize, header.unpackedSize, previous, packed));
            previous = packed;
            previousSize = header.unpackedSize;
            return true;
        });
    }
}

BYTES ReadWhole(const char* path);

// The run-out shape: every member of a plain archive claims as many bytes as
// its packed data could hold at most, far more than it does hold.
void RunOutSeed(const char* outName, const char* archive) {
    // An unreadable archive gives an empty buffer, and the bound check below then stops every
    // write.
    BYTES bytes = ReadWhole(archive);
    ARCHIVEREADER reader;
    ARCHIVEINFO info;
    std::vector<uint8_t> mainHeader;
    reader.Blocks(archive, &info, &mainHeader, [&](const BLOCKVIEW& block) {
        const MEMBERHEADER& header = block.header;
        // The claim goes little-endian into the four bytes at offset 11 of the block; the check on
        // at + 4 keeps the write inside the file.
        size_t at = (size_t)header.blockStart + 11;
        if (header.type == rar::kFileHeader && !header.IsStored() && at + 4 <= bytes.size()) {
            // 2080 times the packed size, capped at kMaxMemberSize: a member with 100 packed bytes
            // claims 208000 unless the cap is lower.
            uint32_t claim = (uint32_t)std::min<int64_t>(2080ll * header.packedSize, kMaxMemberSize);
            for (int k = 0; k < 4; ++k) bytes[at + k] = (uint8_t)(claim >> (8 * k));
        }
        return true;
    });
    Save(outName, bytes);
}

// ---- track chunks ---------------------------------------------------------------

BYTES ReadWhole(const char* path) {
    BYTES bytes;
    FILE* file = fopen(path, "rb");
    // A file that cannot be opened gives an empty vector, which every caller treats as no data.
    if (!file) return bytes;
    uint8_t buffer[65536];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, file)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
    fclose(file);
    return bytes;
}

uint32_t Get32(const BYTES& bytes, size_t at) {
    // The top byte is widened to unsigned before its 24-bit shift so it cannot reach an int's sign
    // bit; the caller must leave four bytes from at.
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | (uint32_t)bytes[at + 3] << 24;
}

// The track fuzzer's kind byte for a chunk id: float, position, rotation, morph;
// -1 for other chunks.
int TrackKind(uint16_t id) {
    switch (id) {
        case 0xB023: case 0xB024: case 0xB027: case 0xB028: return 0;
        case 0xB020: case 0xB022: case 0xB025: return 1;
        case 0xB021: return 2;
        case 0xB026: return 3;
        default: return -1;
    }
}

// Walks the chunk tree (children of the main, editor, keyframer and node
// chunks) and saves every track chunk.
void CutTracks(const BYTES& file, size_t from, size_t to, const std::string& name, int* count) {
    // A chunk is a 2-byte id and a 4-byte length counting those 6 header bytes, so at least 6
    // bytes must remain before the parent's end.
    while (from + 6 <= to) {
        uint16_t id = (uint16_t)(file[from] | file[from + 1] << 8);
        uint32_t length = Get32(file, from + 2);
        // A length below the header size or past the parent's end stops this level only; the
        // caller goes on with its next sibling.
        if (length < 6 || length > to - from) return;
        int kind = TrackKind(id);
        if (kind >= 0) {
            // The kind byte the track fuzzer switches on, then the whole chunk with its header: a
            // 20-byte position chunk gives a 21-byte seed starting with 1.
            BYTES seed(1, (uint8_t)kind);
            seed.insert(seed.end(), file.begin() + from, file.begin() + from + length);
            Save("track-" + name + "." + std::to_string((*count)++), seed);
        } else if (id == 0x4D4D || id == 0xB000 || (id >= 0xB002 && id <= 0xB007)) {
            // Container chunks are entered for their children; count is shared through the
            // recursion so each track of one file gets its own number, and other chunks are
            // stepped over unsearched.
            CutTracks(file, from + 6, from + length, name, count);
        }
        from += length;
    }
}

void TrackSeeds(int argc, char** argv) {
    for (int i = 0; i < argc; ++i) {
        BYTES file = ReadWhole(argv[i]);
        int count = 0;
        // Numbering restarts at 0 for each input file.
        CutTracks(file, 0, file.size(), BaseName(argv[i]), &count);
    }
}

// ---- scenes ---------------------------------------------------------------------

W3DSMESH Box(const std::string& name, float offset) {
    W3DSMESH mesh;
    mesh.name = name;
    for (int i = 0; i < 8; ++i)
        mesh.vertices.push_back({(float)(i & 1) + offset, (float)((i >> 1) & 1), (float)((i >> 2) & 1)});
    const uint16_t faces[12][3] = {{0, 1, 3}, {0, 3, 2}, {4, 6, 7}, {4, 7, 5}, {0, 4, 5}, {0, 5, 1},
                                   {2, 3, 7}, {2, 7, 6}, {0, 2, 6}, {0, 6, 4}, {1, 5, 7}, {1, 7, 3}};
    for (const auto& f : faces) mesh.faces.emplace_back(f[0], f[1], f[2], 0);
    for (int i = 0; i < 8; ++i) mesh.mapping.push_back({(float)(i & 1), (float)((i >> 1) & 1)});
    mesh.groups.push_back({"stone", {0, 1, 2, 3}});
    return mesh;
}

// Every element and node kind, every track kind, a dummy, a morph, a hierarchy.
W3DSSCENE FullScene() {
    W3DSSCENE scene;
    scene.materials = {W3DSMATERIAL("stone", "stone.jpg"), W3DSMATERIAL("glass", "", true, true)};
    // The second box sits two units along x, so the morph keys below switch between meshes of
    // differing shape by name.
    scene.meshes = {Box("body", 0), Box("shape", 2)};
    scene.meshes[1].hasLocalFrame = true;
    W3DSLIGHT omni;
    omni.name = "lamp";
    W3DSLIGHT spot;
    spot.name = "beam";
    spot.spot = true;
    scene.lights = {omni, spot};
    W3DSCAMERA camera;
    camera.name = "eye";
    camera.position[2] = -10;
    scene.cameras = {camera};
    W3DSSPLINE eased;
    eased.tension = 0.5f;
    eased.easeTo = 0.3f;
    eased.easeFrom = 0.2f;

    W3DSNODE dummy;
    dummy.name = "$$$DUMMY";
    dummy.instance = "rig";
    dummy.position.keys = {{0, 0, 0, 0}, {50, 1, 2, 3, eased}};
    dummy.rotation.flags = 3;
    dummy.rotation.keys = {{0, 0, 0, 0, 1}, {25, 3.14159f, 0, 1, 0}, {50, 1.0f, 1, 0, 0}};
    W3DSNODE body;
    body.name = "body";
    // Parent 0 is the first entry of scene.nodes, the dummy.
    body.parent = 0;
    body.hasPivot = true;
    body.pivot[0] = 0.5f;
    body.scale.keys = {{0, 1, 1, 1}, {50, 2, 2, 2}};
    body.morph.keys = {{0, "body"}, {40, "shape", eased}};
    W3DSNODE eye;
    eye.chunkId = W3DS_CAMERA_NODE;
    eye.name = "eye";
    eye.position.keys = {{0, 0, 0, -10}};
    eye.fov.keys = {{0, 45}, {50, 60}};
    eye.roll.flags = 2;
    eye.roll.keys = {{0, 0}, {50, 30}};
    W3DSNODE eyeTarget;
    // The spot light's target node below takes the light's own name, beam.
    eyeTarget.chunkId = W3DS_CAMERA_TARGET_NODE;
    eyeTarget.name = "eye.T";
    eyeTarget.position.keys = {{0, 0, 0, 1}};
    W3DSNODE lamp;
    lamp.chunkId = W3DS_OMNI_LIGHT_NODE;
    lamp.name = "lamp";
    lamp.colour.keys = {{0, 1, 0.5f, 0}, {50, 0, 0, 1}};
    W3DSNODE beam;
    beam.chunkId = W3DS_SPOT_LIGHT_NODE;
    beam.name = "beam";
    beam.hotspot.keys = {{0, 20}};
    beam.falloff.keys = {{0, 40}};
    beam.roll.keys = {{0, 5}};
    W3DSNODE beamTarget;
    beamTarget.chunkId = W3DS_LIGHT_TARGET_NODE;
    beamTarget.name = "beam";
    beamTarget.position.keys = {{0, 0, 0, 0}};
    scene.nodes = {dummy, body, eye, eyeTarget, lamp, beam, beamTarget};
    scene.hasSegment = true;
    scene.segmentEnd = 50;
    return scene;
}

// The name-lookup shape: many objects and nodes, names alike but for the end
// and for letter case, duplicates whose first one must win.
W3DSSCENE ManyNames(int objects, int nodes) {
    W3DSSCENE scene;
    for (int i = 0; i < objects; ++i) {
        W3DSMESH mesh;
        // Names repeat every objects / 2 + 1 indices with the letter case flipped: with 400
        // objects, i = 1 gives Obj1 and i = 202 gives obj1. The + 1 keeps the modulus nonzero for
        // 0 or 1 objects.
        mesh.name = (i % 2 ? "Obj" : "obj") + std::to_string(i % (objects / 2 + 1));
        mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        mesh.faces.emplace_back(0, 1, 2, 0);
        scene.meshes.push_back(mesh);
    }
    for (int i = 0; i < nodes; ++i) {
        W3DSNODE node;
        // Node i takes the name of mesh i * 7 modulo the mesh count, so node 3 names mesh 21; any
        // node needs at least one object.
        node.name = scene.meshes[(size_t)(i * 7) % scene.meshes.size()].name;
        // Node 0 has no parent and node i hangs under (i - 1) / 2: nodes 1 and 2 under 0, nodes 3
        // and 4 under 1.
        node.parent = (int16_t)(i > 0 ? (i - 1) / 2 : -1);
        scene.nodes.push_back(node);
    }
    return scene;
}

void SceneSeeds() {
    Save("scene-full.3ds", Write3DS(FullScene()));
    Save("scene-many-names.3ds", Write3DS(ManyNames(400, 200)));
    W3DSSCENE empty;
    Save("scene-empty.3ds", Write3DS(empty));
}

// ---- pictures and animations -------------------------------------------------------

struct JPEGOPTIONS {
    int width, height;
    bool grey = false;
    bool progressive = false;
    int restartRows = 0;
};

BYTES MakeJpeg(const JPEGOPTIONS& options) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    // The standard error manager ends the process on a compression error, so no result check
    // follows.
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    // libjpeg allocates and grows the output buffer; out and outSize hold the stream after
    // jpeg_finish_compress, and out is freed below.
    jpeg_mem_dest(&cinfo, &out, &outSize);
    cinfo.image_width = (JDIMENSION)options.width;
    cinfo.image_height = (JDIMENSION)options.height;
    // The colour space must be set before jpeg_set_defaults, which reads it; progression, quality
    // and restart rows come after so the defaults do not overwrite them.
    cinfo.input_components = options.grey ? 1 : 3;
    cinfo.in_color_space = options.grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 60, TRUE);
    if (options.progressive) jpeg_simple_progression(&cinfo);
    // Zero writes no restart markers; 1 puts one after every row of blocks.
    cinfo.restart_in_rows = options.restartRows;
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row((size_t)options.width * cinfo.input_components);
    while (cinfo.next_scanline < cinfo.image_height) {
        // A fixed pattern wrapped to a byte: at row 2, x = 3 the sample is 21 + 26 = 47.
        for (size_t x = 0; x < row.size(); ++x) row[x] = (uint8_t)(x * 7 + cinfo.next_scanline * 13);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    BYTES bytes(out, out + outSize);
    free(out);
    return bytes;
}

// The picture-bomb shape: a small stream whose frame header claims width x
// height.
BYTES ClaimSize(BYTES jpeg, int width, int height) {
    // Finds the first baseline (0xC0) or progressive (0xC2) frame marker, with the bound keeping i
    // + 8 inside the stream; after the marker, two length bytes and one precision byte come height
    // then width, big-endian, so 26000 is written as 0x65, 0x90. A stream without either marker
    // comes back unchanged.
    for (size_t i = 0; i + 8 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            jpeg[i + 5] = (uint8_t)(height >> 8);
            jpeg[i + 6] = (uint8_t)height;
            jpeg[i + 7] = (uint8_t)(width >> 8);
            jpeg[i + 8] = (uint8_t)width;
            break;
        }
    }
    return jpeg;
}

BYTES MakeTga(int type, int depth, int width, int height) {
    // Eighteen header bytes: type at offset 2, width and height little-endian at 12 and 14, depth
    // at 16, a zero descriptor at 17, with no ID field or colour map.
    BYTES tga = {0, 0, (uint8_t)type, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Put16(&tga, (uint32_t)width);
    Put16(&tga, (uint32_t)height);
    tga.push_back((uint8_t)depth);
    tga.push_back(0);
    int bytesPerPixel = depth / 8;
    int pixels = width * height;
    for (int p = 0; p < pixels;) {
        if (type == 2) {
            for (int k = 0; k < bytesPerPixel; ++k) tga.push_back((uint8_t)(p * 3 + k));
            ++p;
        } else if ((p / 5) % 2) {  // a run, then raw packets
            // min keeps the last packet within the pixel count; the header byte holds count - 1,
            // with the top bit marking a run.
            int count = std::min(7, pixels - p);
            tga.push_back((uint8_t)(0x80 | (count - 1)));
            for (int k = 0; k < bytesPerPixel; ++k) tga.push_back((uint8_t)(40 + k));
            p += count;
        } else {
            int count = std::min(3, pixels - p);
            tga.push_back((uint8_t)(count - 1));
            for (int c = 0; c < count * bytesPerPixel; ++c) tga.push_back((uint8_t)(c * 11));
            p += count;
        }
    }
    return tga;
}

void PictureSeeds() {
    Save("picture-baseline.jpg", MakeJpeg({40, 24}));
    // 33 x 17 does not divide into whole 16-pixel blocks, so decoding meets partial blocks at the
    // right and bottom edges.
    Save("picture-progressive.jpg", MakeJpeg({33, 17, false, true}));
    Save("picture-grey.jpg", MakeJpeg({16, 16, true}));
    Save("picture-restarts.jpg", MakeJpeg({48, 32, false, false, 1}));
    // The bombs: a baseline and a progressive header claiming 26000 x 26000.
    Save("picture-bomb-baseline.jpg", ClaimSize(MakeJpeg({16, 16}), 26000, 26000));
    Save("picture-bomb-progressive.jpg", ClaimSize(MakeJpeg({16, 16, false, true}), 26000, 26000));
    Save("picture-type2-24.tga", MakeTga(2, 24, 5, 3));
    Save("picture-type2-32.tga", MakeTga(2, 32, 3, 4));
    Save("picture-type10-24.tga", MakeTga(10, 24, 9, 7));
    Save("picture-type10-32.tga", MakeTga(10, 32, 13, 5));
    BYTES bomb = MakeTga(10, 24, 1, 1);
    // Overwrites width and height at offsets 12 to 15 while the file keeps its single one-pixel
    // packet, 22 bytes in all.
    bomb[12] = bomb[13] = bomb[14] = bomb[15] = 0xFF;  // 65535 x 65535 from 4 bytes
    Save("picture-bomb.tga", bomb);
}

BYTES MakeCvi(const std::vector<BYTES>& frames, int width, int height) {
    // A four-byte tag, seven 32-bit little-endian fields ending with the frame count, one 32-bit
    // size per frame, then the frames back to back: three frames give 44 bytes before the first
    // frame.
    BYTES cvi = {'Q', 'C', 'V', 'I'};
    Put32(&cvi, 1);
    Put32(&cvi, (uint32_t)width);
    Put32(&cvi, (uint32_t)height);
    Put32(&cvi, 25);
    Put32(&cvi, 1);
    Put32(&cvi, 0);
    Put32(&cvi, (uint32_t)frames.size());
    for (const BYTES& frame : frames) Put32(&cvi, (uint32_t)frame.size());
    for (const BYTES& frame : frames) cvi.insert(cvi.end(), frame.begin(), frame.end());
    return cvi;
}

void CviSeeds() {
    // Frame c is greyscale and 16 x 40, not the 32 x 24 the header states, so a frame whose size
    // differs from the animation's is covered.
    BYTES a = MakeJpeg({32, 24}), b = MakeJpeg({32, 24, false, true}), c = MakeJpeg({16, 40, true});
    Save("cvi-three-frames.cvi", MakeCvi({a, b, c}, 32, 24));
    Save("cvi-one-frame.cvi", MakeCvi({MakeJpeg({8, 8})}, 8, 8));
    // The bomb: frame 0 claims 26000 x 26000.
    Save("cvi-bomb.cvi", MakeCvi({ClaimSize(MakeJpeg({16, 16, false, true}), 26000, 26000)}, 256, 256));
    // The bomb sits in frame 1 behind a normal frame 0, so it is met only when a later frame is
    // decoded.
    Save("cvi-late-bomb.cvi", MakeCvi({a, ClaimSize(MakeJpeg({16, 16}), 26000, 26000)}, 32, 24));
}
}  // namespace

int main(int argc, char** argv) {
    // Without a mode and an output directory, main prints usage and returns 2.
    if (argc < 3) {
        fprintf(stderr, "usage: seed_maker unpack|tracks|scenes|pictures|cvi OUTDIR [FILE...]\n");
        return 2;
    }
    std::string mode = argv[1];
    g_OutDir = argv[2];
    // runout is taken only with exactly a name and one archive; with another count, as with an
    // unknown mode, main returns 2 without a message.
    if (mode == "unpack")
        UnpackSeeds(argc - 3, argv + 3);
    else if (mode == "runout" && argc == 5)
        RunOutSeed(argv[3], argv[4]);
    else if (mode == "tracks")
        TrackSeeds(argc - 3, argv + 3);
    else if (mode == "scenes")
        SceneSeeds();
    else if (mode == "pictures")
        PictureSeeds();
    else if (mode == "cvi")
        CviSeeds();
    else
        return 2;
    // Reports how many files Save wrote; modes that read inputs may write none.
    printf("%s: %d seeds\n", mode.c_str(), g_Written);
    return 0;
}
