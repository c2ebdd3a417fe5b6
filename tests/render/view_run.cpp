/*
 * Supports the tests that run the viewer as a separate program. The viewer is started through the
 * shell with its standard output and errors sent to two scratch files, and the exit status and
 * both texts come back together. Scratch folders are emptied before use and listed in sorted
 * order, so listings compare exactly. PNG files or bytes are decoded by stb_image into a SHOT of
 * tight 8-bit RGB rows, top row first, whose pixel tests compare against black or against the
 * top-left pixel as background. Scene helpers build quads and a front camera whose z = 0 plane
 * maps to pixels through PixelX and PixelY, and ShowsColour samples a quad's inside through that
 * mapping.
 */
#include "tests/render/view_run.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string ReadText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

namespace {
// The viewer ends without releasing what the engine keeps for the life of the
// process (and Mesa keeps its own): leak reports of a sanitizer build are noise.
void QuietLeakReports() {
    // done makes the change only once per process, so later runs do not append detect_leaks=0
    // again.
    static bool done = false;
    if (done) return;
    const char* options = getenv("ASAN_OPTIONS");
    // Options already set are kept and joined with a colon; for example, halt_on_error=1 becomes
    // halt_on_error=1:detect_leaks=0.
    std::string value = options && *options ? std::string(options) + ":" : "";
    // This changes the test process's own environment, which the shell started by system passes on
    // to the viewer.
    setenv("ASAN_OPTIONS", (value + "detect_leaks=0").c_str(), 1);
    done = true;
}
}  // namespace

RUN RunView(const std::string& arguments, const std::string& environment) {
    QuietLeakReports();
    std::string out = ScratchPath("view.out"), err = ScratchPath("view.err");
    // The environment text goes before the command as shell assignments, and the binary and both
    // output files are single-quoted. The arguments are pasted in as given, so callers quote their
    // own paths.
    std::string command = environment + " '" + QUILLON_BIN_DIR + "/quillon-view' " + arguments +
                          " > '" + out + "' 2> '" + err + "'";
    int status = system(command.c_str());
    // A run ended by a signal reports exit code -1; otherwise the viewer's own exit status is
    // returned, alongside everything it wrote.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(out), ReadText(err)};
}

// Wraps the path in single quotes for the shell; the path itself must not contain a single quote.
std::string Quoted(const std::string& path) { return "'" + path + "'"; }

std::string Folder(const std::string& name) {
    std::string path = ScratchPath(name);
    // The old folder and everything in it is removed first, so each test starts empty. A failed
    // removal is recorded, but the test goes on.
    if (system(("rm -rf " + Quoted(path)).c_str()) != 0) ADD_FAILURE() << "cannot clear " << path;
    mkdir(path.c_str(), 0755);
    return path;
}

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    DIR* directory = opendir(folder.c_str());
    if (!directory) return names;
    while (dirent* entry = readdir(directory))
        if (entry->d_name[0] != '.') names.push_back(entry->d_name);
    closedir(directory);
    // Sorted, so the list compares equal whatever order readdir returns.
    std::sort(names.begin(), names.end());
    return names;
}

PIXEL SHOT::At(int x, int y) const {
    // Rows are top first and tightly packed at three bytes a pixel; x and y must lie inside the
    // picture. Alpha is always 255.
    const uint8_t* p = &rgb[((size_t)y * width + x) * 3];
    return {p[0], p[1], p[2], 255};
}

bool SHOT::Lit(int x, int y) const {
    PIXEL p = At(x, y);
    // Any channel above 24 counts as lit, so near-black pixels on the engine look's black
    // background do not.
    return p.r > 24 || p.g > 24 || p.b > 24;
}

double SHOT::LitShare() const {
    size_t lit = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) lit += Lit(x, y);
    return (double)lit / ((double)width * height);
}

bool SHOT::Shown(int x, int y) const {
    PIXEL p = At(x, y), background = At(0, 0);
    // The summed channel difference from pixel (0, 0) must exceed 30; for example, (40, 40, 40)
    // against (30, 30, 30) differs by exactly 30 and is not shown.
    return std::abs(p.r - background.r) + std::abs(p.g - background.g) + std::abs(p.b - background.b) > 30;
}

double SHOT::ShownShare() const {
    size_t shown = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) shown += Shown(x, y);
    return (double)shown / ((double)width * height);
}

double SHOT::ShownCentreX() const {
    double sum = 0;
    size_t count = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (Shown(x, y)) sum += x, ++count;
    // Returns -1 when no pixel differs from the background.
    return count ? sum / (double)count : -1;
}

namespace {
SHOT FromStb(uint8_t* pixels, int width, int height) {
    SHOT shot;
    // A failed decode leaves a shot of 0x0 with no pixels.
    if (!pixels) return shot;
    shot.width = width;
    shot.height = height;
    // stb_image was asked for 3 channels, so the buffer holds exactly width * height * 3 bytes
    // whatever the file stores; it is copied here and then freed.
    shot.rgb.assign(pixels, pixels + (size_t)width * height * 3);
    stbi_image_free(pixels);
    return shot;
}
}  // namespace

SHOT ReadShot(const std::string& path) {
    int width = 0, height = 0, channels = 0;
    uint8_t* pixels = stbi_load(path.c_str(), &width, &height, &channels, 3);
    return FromStb(pixels, width, height);
}

SHOT DecodeShot(const std::string& pngBytes) {
    int width = 0, height = 0, channels = 0;
    uint8_t* pixels = stbi_load_from_memory((const stbi_uc*)pngBytes.data(), (int)pngBytes.size(), &width,
                                            &height, &channels, 3);
    return FromStb(pixels, width, height);
}

double ChangedShare(const SHOT& a, const SHOT& b) {
    // Pictures of different sizes, and empty ones, count as wholly changed: 1.
    if (a.rgb.size() != b.rgb.size() || a.rgb.empty()) return 1;
    size_t changed = 0;
    for (size_t i = 0; i < a.rgb.size(); i += 3)
        for (size_t c = 0; c < 3; ++c)
            if (std::abs(a.rgb[i + c] - b.rgb[i + c]) > 16) {
                ++changed;
                break;
            }
    // For example, 3072 changed pixels in a 640x480 picture give 0.01.
    return (double)changed / (a.rgb.size() / 3);
}

W3DSMESH Quad(const std::string& name, float x, float y, float size, const std::string& material) {
    W3DSMESH quad;
    quad.name = name;
    // The quad lies in the file's y = 0 plane, with the file's z carrying the y that callers give.
    quad.vertices = {{x, 0, y}, {x + size, 0, y}, {x + size, 0, y + size}, {x, 0, y + size}};
    quad.faces = {{0, 1, 2}, {0, 2, 3}};
    // Each vertex gets one mapping coordinate running 0 to 1 across the quad, so a picture covers
    // it once.
    quad.mapping = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Without a material name the faces get no group.
    if (!material.empty()) quad.groups = {{material, {0, 1}}};
    return quad;
}

W3DSCAMERA FrontCamera(const std::string& name) {
    W3DSCAMERA camera;
    camera.name = name;
    // Only the position's y and the target's y and z are set here; every other coordinate keeps
    // W3DSCAMERA's own defaults.
    camera.position[1] = -100;
    camera.target[1] = camera.target[2] = 0;
    camera.lens = 90;
    return camera;
}

// For example, x = 10 gives pixel 352 and y = 5 gives pixel 224; the casts truncate toward zero.
int PixelX(float x) { return (int)(320 + 3.2f * x); }
int PixelY(float y) { return (int)(240 - 3.2f * y); }

bool ShowsColour(const SHOT& shot, float x, float y, float size, PIXEL colour) {
    int found = 0;
    // Sampling runs in whole steps from 20% to under 80% of the side, away from the edges; a
    // 40-unit square is tried at 24 by 24 points, from 8 to 31.
    for (float dy = size * 0.2f; dy < size * 0.8f; dy += 1)
        for (float dx = size * 0.2f; dx < size * 0.8f; dx += 1)
            found += Near(shot.At(PixelX(x + dx), PixelY(y + dy)), colour, 12) ? 1 : 0;
    return found > 0;
}

std::string SaveScene(const W3DSSCENE& scene, const std::string& path) {
    // A failed save is recorded as a test failure, but the path is returned all the same.
    EXPECT_TRUE(Save3DS(scene, path.c_str())) << path;
    return path;
}
