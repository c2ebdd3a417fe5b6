// cvi x: writes every frame of a CVI file back as a picture: the JPEG stream
// as stored (exactly the bytes the engine decodes), or decoded into PNG.
// Existing files are not overwritten unless asked (-y); each file is written
// beside its name and renamed into place.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include "image/cvianim.h"
#include "tools/cvi/cvi_bytes.h"
#include "tools/cvi/cvi_reader.h"
#include "tools/cvi/cvi_tool.h"
#include "tools/cvi/jpeg_probe.h"

namespace {
const char kUsage[] = "cvi: usage: cvi x [--png] [-y] FILE.cvi DIR\n";

// Filled by Parse from the command line; input and folder are the two operands, in that order.
struct EXTRACTOPTIONS {
    bool png = false;
    bool overwrite = false;
    std::string input, folder;
};

// Flags may appear anywhere among the operands. Any other word that starts with '-' and is longer
// than one character is refused, so a lone "-" counts as an operand. Exactly two operands are
// required.
bool Parse(const std::vector<std::string>& arguments, EXTRACTOPTIONS* options) {
    std::vector<std::string> operands;
    for (const std::string& argument : arguments) {
        if (argument == "--png")
            options->png = true;
        else if (argument == "-y")
            options->overwrite = true;
        else if (argument.size() > 1 && argument[0] == '-')
            return false;
        else
            operands.push_back(argument);
    }
    if (operands.size() != 2) return false;
    options->input = operands[0];
    options->folder = operands[1];
    return true;
}

// frame-0000.jpg and on: at least four digits, more when the count needs them.
std::string FrameName(uint32_t index, uint32_t count, bool png) {
    int digits = 4;
    // The name widens only past 9999. With 12000 frames the last index is 11999, which needs five
    // digits, so the names run from frame-00000 to frame-11999 and still sort in order.
    for (uint32_t last = count - 1; last >= 10000; last /= 10) digits++;
    char name[64];
    snprintf(name, sizeof name, "frame-%0*u.%s", digits, index, png ? "png" : "jpg");
    return name;
}

bool MakeFolder(const std::string& folder) {
    // Creates each parent in turn. The search starts at 1 so that a leading '/' does not yield an
    // empty path. mkdir failures are ignored here because an existing folder also fails.
    for (size_t at = folder.find('/', 1); at != std::string::npos; at = folder.find('/', at + 1))
        mkdir(folder.substr(0, at).c_str(), 0777);
    mkdir(folder.c_str(), 0777);
    // Success is judged only by whether the folder now exists as a directory.
    struct stat info;
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool Exists(const std::string& path) {
    struct stat info;
    // Uses lstat, so a dangling symbolic link at a frame's name still counts as present.
    return lstat(path.c_str(), &info) == 0;
}

// A callback for stb_image_write that appends each chunk it produces to the vector passed as
// context.
void AppendToVector(void* context, void* data, int size) {
    std::vector<uint8_t>* out = (std::vector<uint8_t>*)context;
    out->insert(out->end(), (uint8_t*)data, (uint8_t*)data + size);
}

// The bytes of one frame's picture file; false with *problem when the frame
// does not decode (PNG only: JPEG frames are written as stored).
bool FrameFile(const uint8_t* jpeg, size_t size, bool png, std::vector<uint8_t>* out, std::string* problem) {
    if (!png) {
        out->assign(jpeg, jpeg + size);
        return true;
    }
    JPEGPIXELS pixels;
    // CVI_MAX_SIDE is checked against the header's dimensions before any pixel memory is
    // allocated.
    if (!DecodeJpegRgb(jpeg, size, CVI_MAX_SIDE, &pixels)) {
        *problem = pixels.problem;
        return false;
    }
    out->clear();
    // Writes three bytes per pixel with rows packed at a stride of width * 3, matching the RGB
    // buffer that DecodeJpegRgb fills.
    if (!stbi_write_png_to_func(AppendToVector, out, pixels.width, pixels.height, 3, pixels.rgb.data(),
                                pixels.width * 3)) {
        *problem = "PNG encoding failed";
        return false;
    }
    return true;
}

bool WriteBeside(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::string temporary = path + ".part";
    // The "x" mode makes fopen fail if the .part file already exists, so a leftover or concurrent
    // .part file is never overwritten.
    FILE* file = fopen(temporary.c_str(), "wbx");
    if (!file) {
        fprintf(stderr, "cvi: cannot create %s: %s\n", temporary.c_str(), strerror(errno));
        return false;
    }
    bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    written = fclose(file) == 0 && written;
    // rename puts the finished file in place in one step, so a reader of path sees either the old
    // file or the whole new one.
    if (written && rename(temporary.c_str(), path.c_str()) == 0) return true;
    fprintf(stderr, "cvi: cannot write %s: %s\n", path.c_str(), strerror(errno));
    // Any failure after the .part file was created removes it.
    remove(temporary.c_str());
    return false;
}
}  // namespace

int RunExtract(const std::vector<std::string>& arguments) {
    EXTRACTOPTIONS options;
    if (!Parse(arguments, &options)) {
        fputs(kUsage, stderr);
        return CVI_EXIT_USAGE;
    }
    std::vector<uint8_t> file;
    std::string problem;
    if (!ReadWholeFile(options.input, &file, &problem)) {
        fprintf(stderr, "cvi: %s: %s\n", options.input.c_str(), problem.c_str());
        return CVI_EXIT_BAD_INPUT;
    }
    if (const char* layout = CviLayoutProblem(file)) {
        fprintf(stderr, "cvi: %s: %s\n", options.input.c_str(), layout);
        return CVI_EXIT_BAD_INPUT;
    }
    if (!MakeFolder(options.folder)) {
        fprintf(stderr, "cvi: cannot create %s: %s\n", options.folder.c_str(), strerror(errno));
        return CVI_EXIT_BAD_INPUT;
    }
    uint32_t count = CviFrameCount(file);
    // Every name is checked before anything is written. Without -y, a clash leaves the folder as
    // it was, apart from having been created.
    if (!options.overwrite)
        for (uint32_t i = 0; i < count; i++) {
            std::string path = options.folder + "/" + FrameName(i, count, options.png);
            if (Exists(path)) {
                fprintf(stderr, "cvi: %s exists; nothing written (-y overwrites)\n", path.c_str());
                return CVI_EXIT_BAD_INPUT;
            }
        }
    // A frame that fails is reported and skipped, and the rest are still written. The exit code
    // reports the failure at the end.
    int failed = 0;
    for (uint32_t i = 0; i < count; i++) {
        // CviLayoutProblem has already passed, so every span lies inside file.
        CVIFRAMESPAN span = CviFrameSpan(file, i);
        std::string path = options.folder + "/" + FrameName(i, count, options.png);
        std::vector<uint8_t> bytes;
        if (!FrameFile(file.data() + span.offset, span.size, options.png, &bytes, &problem)) {
            fprintf(stderr, "cvi: frame %u does not decode: %s\n", i, problem.c_str());
            failed++;
            continue;
        }
        if (!WriteBeside(path, bytes)) {
            failed++;
            continue;
        }
        printf("%s\n", path.c_str());
    }
    if (failed) {
        fprintf(stderr, "cvi: %d of %u frames not written\n", failed, count);
        return CVI_EXIT_BAD_INPUT;
    }
    return CVI_EXIT_OK;
}
