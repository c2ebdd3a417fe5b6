// The test content: plate scenes written with the 3DS writer, flat pictures
// through the content generator's encoders, CVI files laid out byte by byte,
// and the archive written with the archive writer and the engine's settings.
#include "tests/demo/demo_content.h"

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "engine/settings.h"
#include "image/cvianim.h"
#include "tools/content/raster.h"
#include "tools/ork/archive_writer.h"
#include "tools/writer3ds/writer3ds.h"

namespace {
using BYTES = std::vector<uint8_t>;

// ---- scratch folder ---------------------------------------------------------

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }

// Declared ahead of Scratch, which hands it to atexit before its definition.
void RemoveScratch();

// Makes one scratch folder per process on the first call and returns the same path on every later
// call; if the folder cannot be made, the process aborts.
const std::string& Scratch() {
    static std::string folder;
    if (folder.empty()) {
        // A writable array is needed because mkdtemp overwrites the trailing XXXXXX in place with
        // the name it chose.
        char pattern[] = "/tmp/quillon-demo-tests-XXXXXX";
        if (!mkdtemp(pattern)) abort();
        folder = pattern;
        // Registered only on the first call, since the folder is empty only then, so the clean-up
        // runs once at normal exit.
        atexit(RemoveScratch);
    }
    return folder;
}

// QUILLON_KEEP_SCRATCH=1 keeps the content for a look at it (or a run of the
// demo programs on it) and says where it is.
void RemoveScratch() {
    // Only a value whose first character is '1' keeps the folder; an unset variable or "0" lets it
    // be removed.
    const char* keep = getenv("QUILLON_KEEP_SCRATCH");
    if (keep && *keep == '1') {
        fprintf(stderr, "test content kept in %s\n", Scratch().c_str());
        return;
    }
    // FTW_DEPTH visits each folder's contents before the folder, so remove() always meets an empty
    // directory; FTW_PHYS removes symbolic links themselves rather than following them to their
    // targets.
    nftw(Scratch().c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

// Returns true only when the open, the full write and the close all succeed; fclose runs even
// after a short write, so the file is always closed.
bool WriteFile(const std::string& path, const BYTES& bytes) {
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return fclose(file) == 0 && ok;
}

// ---- pictures and animations ------------------------------------------------

RASTER Flat(int width, int height, SHADE colour) {
    // Three channels per pixel, filled in r, g, b byte order with the same colour everywhere.
    RASTER raster(width, height, 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* pixel = raster.At(x, y);
            pixel[0] = (uint8_t)colour.r;
            pixel[1] = (uint8_t)colour.g;
            pixel[2] = (uint8_t)colour.b;
        }
    return raster;
}

// The length check comes first, because size() - length would wrap around for a text shorter than
// the tail.
bool EndsWith(const std::string& text, const char* tail) {
    size_t length = strlen(tail);
    return text.size() >= length && text.compare(text.size() - length, length, tail) == 0;
}

// Names ending in .tga are encoded as TGA; any other name becomes a JPEG at quality 95.
BYTES Picture(const content::PICTURE& picture) {
    RASTER raster = Flat(picture.width, picture.height, picture.colour);
    return EndsWith(picture.name, ".tga") ? EncodeTga(raster, false) : EncodeJpeg(raster, 95);
}

// Little-endian: low byte first, so 0x01020304 is written as 04 03 02 01.
void PutWord(BYTES* out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out->push_back((uint8_t)(value >> (8 * i)));
}

// A CVI file as image/cvianim.h lays it out: header, count, sizes, JPEG frames.
BYTES Animation(const SHADE* colours, int count) {
    // Frames are encoded before anything is written, because the size table has to precede the
    // frame data.
    std::vector<BYTES> frames;
    for (int i = 0; i < count; ++i)
        frames.push_back(EncodeJpeg(Flat(content::kAnimSide, content::kAnimSide, colours[i]), 95));
    // The output starts with the first four bytes of CVI_MAGIC, followed by seven words: the
    // version, the side twice, three fixed values and the frame count.
    BYTES out(CVI_MAGIC, CVI_MAGIC + 4);
    for (uint32_t word : {(uint32_t)CVI_LAYOUT_VERSION, (uint32_t)content::kAnimSide,
                          (uint32_t)content::kAnimSide, 25u, 1u, 0u, (uint32_t)count})
        PutWord(&out, word);
    // All sizes come first, in the same order as the frame data that follows them.
    for (const BYTES& frame : frames) PutWord(&out, (uint32_t)frame.size());
    for (const BYTES& frame : frames) out.insert(out.end(), frame.begin(), frame.end());
    return out;
}

// ---- plate scenes -----------------------------------------------------------

// One camera of a plate scene, with the texture of the plate it faces. Camera i
// stands at file (0, 10000 i, 0) and looks along +x; its plate, 2000 units
// square, stands across the view 10 units in front of it (where fog has not
// begun). Keys may move the plate's centre or the camera's target.
struct PLATECAMERA {
    std::string name;
    std::string texture;
    std::vector<W3DSVECTORKEY> plateKeys;
    std::vector<W3DSVECTORKEY> targetKeys;
};

// With cameras 10000 apart and plates spanning only 1000 either side of their camera's y, each
// camera sees only its own plate.
const float kCameraSpacing = 10000.0f;
const float kPlateDistance = 10.0f;
const float kTargetDistance = 100.0f;
const float kPlateHalfSide = 1000.0f;

// Builds a square in file coordinates at x = 10, spanning y ± 1000 and z ± 1000, with each corner
// mapped to a texture corner; the local frame is the identity rotation with its origin at the
// plate's centre (10, y, 0).
W3DSMESH Plate(const std::string& name, float y) {
    W3DSMESH mesh;
    mesh.name = name;
    const float h = kPlateHalfSide, x = kPlateDistance;
    mesh.vertices = {{x, y - h, -h}, {x, y + h, -h}, {x, y + h, h}, {x, y - h, h}};
    mesh.mapping = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Both windings, so the plate shows whichever faces are culled.
    mesh.faces = {W3DSFACE(0, 1, 2), W3DSFACE(0, 2, 3), W3DSFACE(0, 2, 1), W3DSFACE(0, 3, 2)};
    mesh.hasLocalFrame = true;
    const float frame[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, x, y, 0};
    memcpy(mesh.localFrame, frame, sizeof frame);
    return mesh;
}

// Keys are taken by value and moved into the node, so callers can pass temporaries without a
// second copy.
W3DSNODE KeyedNode(uint16_t chunkId, const std::string& name, std::vector<W3DSVECTORKEY> keys) {
    W3DSNODE node;
    node.chunkId = chunkId;
    node.name = name;
    node.position.keys = std::move(keys);
    return node;
}

// Scenes of a content set made without cameras keep only their plates.
bool g_WithCameras = true;

// For camera i, the plate and material are named by index (Plate0, Paint0, ...), while the camera
// keeps the caller's name; the scene's segment runs from frame 0 to segmentEnd.
BYTES PlateScene(const std::vector<PLATECAMERA>& cameras, uint32_t segmentEnd) {
    W3DSSCENE scene;
    for (size_t i = 0; i < cameras.size(); ++i) {
        const PLATECAMERA& c = cameras[i];
        const float y = kCameraSpacing * (float)i;
        std::string plate = "Plate" + std::to_string(i), material = "Paint" + std::to_string(i);
        scene.materials.emplace_back(material, c.texture);
        W3DSMESH mesh = Plate(plate, y);
        // Assigns the camera's material to all four faces, both windings included.
        mesh.groups.push_back({material, {0, 1, 2, 3}});
        scene.meshes.push_back(mesh);
        W3DSCAMERA camera;
        camera.name = c.name;
        camera.position[1] = y;
        // The target lies 100 units along +x from the camera at (0, y, 0), so the view passes
        // through the plate at x = 10.
        camera.target[0] = kTargetDistance;
        camera.target[1] = y;
        camera.lens = 45;
        // Keyed nodes make every update set the camera and plate anew.
        auto still = [](float px, float py, float pz) {
            // A single key at frame 0, so the node stays at that position for the whole segment.
            return std::vector<W3DSVECTORKEY>{W3DSVECTORKEY(0, px, py, pz)};
        };
        // Without cameras, both the camera and its two nodes are left out, but the plate's node
        // below is still added.
        if (g_WithCameras) {
            scene.cameras.push_back(camera);
            scene.nodes.push_back(KeyedNode(W3DS_CAMERA_NODE, c.name, still(0, y, 0)));
            scene.nodes.push_back(KeyedNode(W3DS_CAMERA_TARGET_NODE, c.name,
                                            c.targetKeys.empty() ? still(kTargetDistance, y, 0)
                                                                 : c.targetKeys));
        }
        scene.nodes.push_back(KeyedNode(W3DS_OBJECT_NODE, plate,
                                        c.plateKeys.empty() ? still(kPlateDistance, y, 0)
                                                            : c.plateKeys));
    }
    scene.hasSegment = true;
    scene.segmentStart = 0;
    scene.segmentEnd = segmentEnd;
    return Write3DS(scene);
}

// A one-camera scene with a still plate and target; a scene of N frames gets segment end N - 1,
// e.g. kSceneFrames frames end at kSceneFrames - 1.
BYTES OnePlate(const std::string& texture, int frames = content::kSceneFrames) {
    return PlateScene({{"Camera01", texture, {}, {}}}, (uint32_t)frames - 1);
}

// ---- the member set ---------------------------------------------------------

struct MEMBER {
    std::string name;
    BYTES bytes;
};

// Build writes the members in the order of this vector, so the order of these push_backs is the
// archive's member order.
std::vector<MEMBER> Members() {
    using namespace content;
    std::vector<MEMBER> members;
    // Every plate texture is an 8 x 8 flat TGA in the given colour.
    auto texture = [&](const char* name, SHADE colour) {
        members.push_back({name, EncodeTga(Flat(8, 8, colour), false)});
    };
    auto picture = [&](const PICTURE& p) { members.push_back({p.name, Picture(p)}); };
    texture("city01.tga", kCamera01Plate);
    texture("city02.tga", kCamera02Plate);
    texture("city03.tga", kCamera03Plate);
    texture("white.tga", kWhitePlate);
    texture("base.tga", kBasePlate);
    texture("rocket.tga", kRocketPlate);
    texture("ribka.tga", kRibkaPlate);
    picture(kLoading);
    members.push_back({"city.3ds", PlateScene({{"Camera01", "city01.tga", {}, {}},
                                               {"Camera02", "city02.tga", {}, {}},
                                               {"Camera03", "city03.tga", {}, {}}},
                                              kSceneFrames - 1)});
    members.push_back({"explode.cvi", Animation(kExplosionFrames, 3)});
    picture(kTarget1);
    picture(kTarget2);
    members.push_back({"mbase.3ds", OnePlate("base.tga")});
    members.push_back({"launch.cvi", Animation(kLaunchFrames, 3)});
    // The rocket plate stands in view at frame 830 and far to the side at 0.
    const float far = 50000.0f;
    // The plate is at y = 50000 at frame 0 and at the last frame, and at y = 0, in front of the
    // camera, at key 830.
    members.push_back(
        {"rokets.3ds",
         PlateScene({{"Camera01", "rocket.tga",
                      {W3DSVECTORKEY(0, kPlateDistance, far, 0),
                       W3DSVECTORKEY(830, kPlateDistance, 0, 0),
                       W3DSVECTORKEY(kRocketFrames - 1, kPlateDistance, far, 0)},
                      {}}},
                    kRocketFrames - 1)});
    members.push_back({"man.3ds", OnePlate("white.tga", kManFrames)});
    picture(kManKiller);
    picture(kManWatcher);
    picture(kHead2);
    // The second city's camera target moves along file y (scene z).
    members.push_back(
        {"city2.3ds",
         PlateScene({{"Camera01", "white.tga", {},
                      {W3DSVECTORKEY(0, kTargetDistance, 0, 0),
                       W3DSVECTORKEY(kSceneFrames - 1, kTargetDistance, kCity2TargetTravel, 0)}}},
                    kSceneFrames - 1)});
    picture(kHeadRe);
    picture(kHeadOs);
    members.push_back({"head.3ds", OnePlate("white.tga")});
    members.push_back({"korabli.3ds", OnePlate("white.tga")});
    members.push_back({"ribka.3ds", OnePlate("ribka.tga")});
    picture(kSkull);
    picture(kFisher);
    members.push_back({"final.3ds", OnePlate("white.tga")});
    for (const PICTURE& credit : kCredits) picture(credit);
    return members;
}

// Keeps one cached set with cameras and one without; g_WithCameras is switched only while Members
// runs and then set back to true, so any later scene is built with cameras.
const std::vector<MEMBER>& AllMembers(bool cameras = true) {
    static std::vector<MEMBER> made[2];
    std::vector<MEMBER>& members = made[cameras ? 1 : 0];
    if (members.empty()) {
        g_WithCameras = cameras;
        members = Members();
        g_WithCameras = true;
    }
    return members;
}

// ---- music ------------------------------------------------------------------

// One second of a 440 Hz tone, 44.1 kHz mono, as a WAV file.
BYTES ToneWav() {
    // One second at 44100 frames per second; with 16-bit mono samples each frame takes 2 bytes, so
    // the data is 88200 bytes.
    const uint32_t rate = 44100, frames = rate;
    BYTES out;
    auto text = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    auto half = [&](uint16_t v) {
        out.push_back((uint8_t)v);
        out.push_back((uint8_t)(v >> 8));
    };
    text("RIFF");
    // The RIFF size counts everything after this field: 36 header bytes plus the data, i.e. 36 +
    // 88200 = 88236.
    PutWord(&out, 36 + frames * 2);
    text("WAVE");
    text("fmt ");
    PutWord(&out, 16);
    // The fmt fields: PCM format 1, one channel, the rate, a byte rate of rate * 2, a block
    // alignment of 2 and 16 bits per sample.
    half(1);
    half(1);
    PutWord(&out, rate);
    PutWord(&out, rate * 2);
    half(2);
    half(16);
    text("data");
    PutWord(&out, frames * 2);
    for (uint32_t i = 0; i < frames; ++i)
        half((uint16_t)(int16_t)(8000.0 * std::sin(2.0 * M_PI * 440.0 * i / rate)));
    return out;
}

// The WAV file is removed whether or not lame succeeded; the result only reports lame's exit
// status, and Build does not check it.
bool MakeMusic(const std::string& folder) {
    std::string wav = folder + "/tone.wav";
    if (!WriteFile(wav, ToneWav())) return false;
    std::string command = "lame --silent -b 64 '" + wav + "' '" + folder + "/QX.mp3'";
    bool ok = system(command.c_str()) == 0;
    remove(wav.c_str());
    return ok;
}

// ---- the archive ------------------------------------------------------------

std::string Build(const CONTENTOPTIONS& options, const std::string& folder) {
    // The folders may already exist, so mkdir's results are not checked; the archive writer reads
    // each member from its file in the staging folder.
    mkdir(folder.c_str(), 0755);
    std::string staging = folder + "/members";
    mkdir(staging.c_str(), 0755);
    std::vector<ARCHIVEMEMBER> entries;
    for (const MEMBER& member : AllMembers(options.cameras)) {
        // Only a member whose name matches exactly is skipped.
        if (member.name == options.leaveOut) continue;
        ARCHIVEMEMBER entry;
        entry.name = member.name;
        entry.sourcePath = staging + "/" + member.name;
        if (!WriteFile(entry.sourcePath, member.bytes)) abort();
        entries.push_back(entry);
    }
    // Packed as the real archive: solid, compressed, encrypted, scrambled.
    WRITEOPTIONS write;
    write.level = 3;
    write.solid = true;
    write.password = ArchivePassword();
    write.scramble = true;
    write.scrambleConstant = ScrambleConstant();
    std::string error;
    // Any failure to write the archive aborts the whole test process after printing the writer's
    // message.
    if (!WriteArchive(folder + "/vexdata.ork", entries, write, &error)) {
        fprintf(stderr, "cannot write the test archive: %s\n", error.c_str());
        abort();
    }
    if (options.music) MakeMusic(folder);
    return folder;
}
}  // namespace

// Builds each distinct option set once per process; repeated calls with the same options return
// the cached folder. Folders are numbered by build count, so the first build goes to Scratch()/0
// and the second distinct set to /1.
std::string DemoContentFolder(const CONTENTOPTIONS& options) {
    static std::map<std::string, std::string> made;
    // The key covers every option that changes the content, e.g. music, no cameras and leaving out
    // city.3ds gives "music-no-cameras-city.3ds".
    std::string key = std::string(options.music ? "music-" : "silent-") +
                      (options.cameras ? "" : "no-cameras-") + options.leaveOut;
    auto found = made.find(key);
    if (found != made.end()) return found->second;
    std::string folder = Build(options, Scratch() + "/" + std::to_string(made.size()));
    made[key] = folder;
    return folder;
}

// Names come from the with-cameras member set, in archive order, and are collected only once.
const std::vector<std::string>& DemoMembers() {
    static std::vector<std::string> names;
    if (names.empty())
        for (const MEMBER& member : AllMembers()) names.push_back(member.name);
    return names;
}

// True when the shell can find lame; all of the probe's output is discarded.
bool CanMakeMusic() { return system("command -v lame >/dev/null 2>&1") == 0; }
