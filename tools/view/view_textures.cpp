// Textures of the viewed scene: looked up beside the scene file, letter case
// ignored, or a stand-in of the same name with another picture extension for a
// missing one; tried first in a child process; uploaded, or replaced by a
// checker; entered in the engine's texture cache under the names the materials
// use. Stand-ins are decoded by stb_image (the engine reads only JFIF JPEG and
// TGA, and only the file the material names).
//
// Why a child process: the picture decoders end the process on a file they
// refuse (the JPEG decoder through libjpeg's own exit, which no fatal-error hook
// sees). Decoding each picture once in a child, with the very decoders the
// viewer then uses, tells exactly which pictures would end the viewer, and a
// decoder that crashes takes only the child with it. The trials run before the
// window and the GL context exist, so the child shares nothing with them.
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "engine/errors.h"
#include "engine/sysmain.h"
#include "image/image.h"
#include "image/texture_manager.h"
#include "tools/view/view.h"

namespace {
// The part of a map name after its last folder separator, either kind.
const char* BaseName(const char* name) {
    const char* base = name;
    for (const char* p = name; *p; ++p)
        if (*p == '/' || *p == '\\') base = p + 1;
    return base;
}

std::string FolderOf(const std::string& file) {
    size_t slash = file.find_last_of('/');
    return slash == std::string::npos ? "." : file.substr(0, slash == 0 ? 1 : slash);
}

bool IsRegularFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The names in the folder equal to base, letter case ignored, sorted so that
// the choice does not depend on the order the folder lists them in.
std::vector<std::string> NamesLike(const std::string& folder, const char* base) {
    std::vector<std::string> names;
    DIR* directory = opendir(folder.c_str());
    if (!directory) return names;
    while (dirent* entry = readdir(directory))
        if (strcasecmp(entry->d_name, base) == 0) names.push_back(entry->d_name);
    closedir(directory);
    std::sort(names.begin(), names.end());
    return names;
}
}  // namespace

namespace {
// The picture kinds stb_image decodes, the likeliest first.
const char* const kStandInExtensions[] = {"png", "jpg", "jpeg", "tga", "bmp", "gif",
                                          "psd", "pnm", "ppm", "pgm", "hdr", "pic"};
}  // namespace

std::string FindStandIn(const std::string& sceneFile, const char* mapName) {
    std::string base = BaseName(mapName);
    size_t dot = base.find_last_of('.');
    std::string stem = dot == std::string::npos ? base : base.substr(0, dot);
    if (stem.empty()) return "";
    for (const char* extension : kStandInExtensions) {
        std::string name = stem + "." + extension;
        if (strcasecmp(name.c_str(), base.c_str()) == 0) continue;  // the missing file itself
        std::string path = FindBesideScene(sceneFile, name.c_str());
        if (!path.empty()) return path;
    }
    return "";
}

std::string FindBesideScene(const std::string& sceneFile, const char* mapName) {
    const char* base = BaseName(mapName);
    if (!*base || strcmp(base, ".") == 0 || strcmp(base, "..") == 0) return "";
    std::string folder = FolderOf(sceneFile);
    std::vector<std::string> names = NamesLike(folder, base);
    // The exact name first, then the first of the others.
    std::stable_partition(names.begin(), names.end(),
                          [&](const std::string& n) { return n == base; });
    for (const std::string& name : names) {
        std::string path = folder + "/" + name;
        if (IsRegularFile(path)) return path;
    }
    return "";
}

namespace {
// ---- the trial decode in a child process ---------------------------------------

[[noreturn]] void EndTrial(int32_t, const char* text) {
    fprintf(stderr, "%s\n", text);
    fflush(stderr);
    _exit(1);
}

// Runs in the child: decodes the picture and ends, 0 when it decoded.
[[noreturn]] void DecodeInChild(const std::string& path, bool standIn, int errorPipe) {
    dup2(errorPipe, STDERR_FILENO);
    close(errorPipe);
    if (standIn) {
        STBPICTURE picture = DecodeWithStb(path);
        if (!picture.pixels) EndTrial(0, picture.problem.c_str());
        _exit(0);
    }
    // The null device: a decoder's fatal path has no window or display to restore.
    CreateDevice(DEVICE_NULL);
    SetFatalErrorHook(EndTrial);
    IMAGE* picture = g_ImageLoader.Load(path.c_str(), nullptr);
    if (!picture) EndTrial(0, "not a JFIF JPEG or a TGA picture the engine reads");
    _exit(0);
}

std::string ReadAll(int descriptor) {
    std::string text;
    char block[1024];
    ssize_t got;
    while ((got = read(descriptor, block, sizeof block)) > 0) text.append(block, (size_t)got);
    return text;
}

// What the child said of the picture: the JPEG decoder's fatal message (the
// line that names the file, after any warnings), else the first line, which
// is the engine's fatal text.
std::string Verdict(const std::string& said, const std::string& path) {
    std::istringstream lines(said);
    std::string line, first, named;
    const std::string prefix = path + ": ";
    while (std::getline(lines, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (first.empty()) first = line;
        if (line.compare(0, prefix.size(), prefix) == 0) named = line.substr(prefix.size());
    }
    return named.empty() ? first : named;
}

void TryDecoding(TEXTURECHECK* check) {
    int channel[2];
    if (pipe(channel) != 0) {
        check->problem = "could not start the trial decode";
        return;
    }
    fflush(stdout);
    fflush(stderr);
    pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        DecodeInChild(check->path, check->standIn, channel[1]);
    }
    close(channel[1]);
    std::string said = child > 0 ? ReadAll(channel[0]) : "";
    close(channel[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) {
        check->problem = "could not start the trial decode";
        return;
    }
    check->usable = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (check->usable) return;
    check->problem = Verdict(said, check->path);
    if (WIFSIGNALED(status)) check->problem = "the decoder crashed (signal " + std::to_string(WTERMSIG(status)) + ")";
    if (check->problem.empty()) check->problem = "could not be decoded";
}

bool Listed(const std::vector<TEXTURECHECK>& checks, const char* mapName) {
    for (const TEXTURECHECK& check : checks)
        if (strcasecmp(check.mapName.c_str(), mapName) == 0) return true;
    return false;
}
}  // namespace

std::vector<TEXTURECHECK> CheckSceneTextures(const SCENE3DS* scene, const char* sceneFile) {
    std::vector<TEXTURECHECK> checks;
    for (uint32_t m = 0; m < scene->materialCount; ++m) {
        const MATERIAL& material = scene->materials[m];
        // PrepareScene loads no texture for a material named "default".
        if (!material.textureMap || strcmp(material.name, "default") == 0) continue;
        if (Listed(checks, material.textureMap)) continue;
        TEXTURECHECK check;
        check.mapName = material.textureMap;
        check.path = FindBesideScene(sceneFile, material.textureMap);
        if (check.path.empty() && *material.textureMap) {
            check.path = FindStandIn(sceneFile, material.textureMap);
            check.standIn = !check.path.empty();
        }
        if (!*material.textureMap)
            check.problem = "the material names no file";
        else if (check.path.empty())
            check.problem = "no file of that name beside the scene";
        else
            TryDecoding(&check);
        checks.push_back(check);
    }
    return checks;
}

namespace {
// ---- upload ---------------------------------------------------------------------

// Magenta and white squares of 8 pixels: plainly not the scene's own picture.
int32_t CheckerTexture() {
    const int32_t size = 64;
    uint8_t* pixels = (uint8_t*)malloc((size_t)size * size * 3);
    for (int32_t y = 0; y < size; ++y) {
        for (int32_t x = 0; x < size; ++x) {
            uint8_t* p = pixels + ((size_t)y * size + x) * 3;
            bool magenta = ((x / 8) + (y / 8)) % 2 == 0;
            p[0] = 255, p[1] = magenta ? 0 : 255, p[2] = 255;
        }
    }
    IMAGE checker(size, size, 3, pixels);
    TEXTUREINFO info;
    return g_Engine->m_TextureManager->CreateTexture(pixels, size, size, 3, 0, &info, &checker);
}

IMAGE* LoadPicture(const TEXTURECHECK& check) {
    if (!check.standIn) return g_ImageLoader.Load(check.path.c_str(), nullptr);
    STBPICTURE decoded = DecodeWithStb(check.path);
    if (!decoded.pixels) return nullptr;
    return new IMAGE(decoded.width, decoded.height, decoded.bytesPerPixel, decoded.pixels);
}

// A picture that passed its trial, or a checker when GL cannot hold its size.
int32_t PictureTexture(TEXTURECHECK* check) {
    IMAGE* picture = LoadPicture(*check);
    if (!picture) {  // the trial decoded it, so only a file changed meanwhile
        check->usable = false;
        check->problem = "no longer decodes";
        return CheckerTexture();
    }
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    if (picture->m_Width > largest || picture->m_Height > largest) {
        check->usable = false;
        check->problem = "larger than the " + std::to_string(largest) + " pixels GL takes";
        delete picture;
        return CheckerTexture();
    }
    TEXTUREINFO info;
    int32_t texture = g_Engine->m_TextureManager->CreateTexture(
        picture->m_Pixels, picture->m_Width, picture->m_Height, picture->m_BytesPerPixel, 0, &info,
        picture);
    delete picture;
    return texture;
}

// A cache entry as LoadTexture makes one, without references yet: each
// material's LoadTexture in PrepareScene counts its own.
void EnterInCache(const std::string& name, int32_t texture) {
    TEXTUREMANAGER* manager = g_Engine->m_TextureManager;
    char* copy = new char[name.size() + 1];
    memcpy(copy, name.c_str(), name.size() + 1);
    manager->m_Head = new TEXTUREENTRY{copy, texture, 0, 0, manager->m_Head};
}

void Report(const TEXTURECHECK& check) {
    if (check.usable && check.standIn)
        fprintf(stderr,
                "quillon-view: texture \"%s\" is not beside the scene; showing %s in its place "
                "(the demo reads only the file the material names)\n",
                check.mapName.c_str(), check.path.c_str());
    if (check.usable) return;
    fprintf(stderr, "quillon-view: texture \"%s\"%s%s%s: %s; drawn as a checker\n",
            check.mapName.c_str(), check.path.empty() ? "" : " (", check.path.c_str(),
            check.path.empty() ? "" : ")", check.problem.c_str());
}
}  // namespace

void UploadSceneTextures(const std::vector<TEXTURECHECK>& checks) {
    for (TEXTURECHECK check : checks) {
        int32_t texture = check.usable ? PictureTexture(&check) : CheckerTexture();
        Report(check);
        EnterInCache(check.mapName, texture);
    }
}
