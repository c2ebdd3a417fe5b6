// cvi info: lists a CVI file and checks it the way the engine will load it.
#include <cstdio>
#include <cstring>

#include "image/cvianim.h"
#include "tools/cvi/cvi_bytes.h"
#include "tools/cvi/cvi_reader.h"
#include "tools/cvi/cvi_tool.h"
#include "tools/cvi/jpeg_probe.h"

namespace {
void PrintHeader(const uint8_t* data) {
    if (memcmp(data, CVI_MAGIC, 4) != 0) {
        printf("header:  not written by cvi (the engine does not read it)\n");
        return;
    }
    printf("header:  %s version %u, %u x %u pixels, %u/%u frames per second\n", CVI_MAGIC,
           GetWord(data + 4), GetWord(data + 8), GetWord(data + 12), GetWord(data + 16),
           GetWord(data + 20));
}

// The facts a user asks first: frame size (from frame 0, as the engine takes
// it), frame rate and length (from cvi's header, when there is one).
void PrintSummary(const std::vector<uint8_t>& file) {
    uint32_t count = GetWord(file.data() + CVI_COUNT_OFFSET);
    CVIFRAMESPAN first = CviFrameSpan(file, 0);
    JPEGPROBE probe = ProbeJpeg(file.data() + first.offset, first.size, false);
    if (probe.ok)
        printf("size:    %d x %d pixels\n", probe.width, probe.height);
    else
        printf("size:    unknown (frame 0 does not decode)\n");
    uint32_t frames = GetWord(file.data() + 16), seconds = GetWord(file.data() + 20);
    if (memcmp(file.data(), CVI_MAGIC, 4) != 0 || frames == 0 || seconds == 0) {
        printf("rate:    not recorded (the demo steps frames by its own clock)\n");
        return;
    }
    double rate = (double)frames / seconds;
    printf("rate:    %.6g frames per second (%u/%u), %u frames last %.2f s\n", rate, frames, seconds,
           count, count / rate);
}

// One line per frame; false if any frame would not play as the engine expects.
bool PrintFrames(const std::vector<uint8_t>& file) {
    uint32_t count = GetWord(file.data() + CVI_COUNT_OFFSET);
    size_t offset = CVI_TABLE_OFFSET + 4 * (size_t)count;
    bool good = true;
    int32_t width = 0, height = 0;
    printf("frame      offset      bytes  picture\n");
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t size = GetWord(file.data() + CVI_TABLE_OFFSET + 4 * (size_t)i);
        // The header first: a frame that claims a huge picture is refused
        // before anything is decoded.
        JPEGPROBE probe = ProbeJpeg(file.data() + offset, size, false);
        if (probe.ok && probe.width <= CVI_MAX_SIDE && probe.height <= CVI_MAX_SIDE)
            probe = ProbeJpeg(file.data() + offset, size, true);
        printf("%5u  %10zu %10u  ", i, offset, size);
        if (!probe.ok) {
            printf("does not decode: %s\n", probe.problem.c_str());
            good = false;
        } else {
            if (i == 0) width = probe.width, height = probe.height;
            bool tooLarge = probe.width > CVI_MAX_SIDE || probe.height > CVI_MAX_SIDE;
            bool differs = probe.width != width || probe.height != height;
            printf("%d x %d%s%s\n", probe.width, probe.height,
                   tooLarge ? "  (larger than 256 x 256)" : "",
                   differs ? "  (differs from frame 0)" : "");
            good = good && !tooLarge && !differs;
        }
        offset += size;
    }
    return good;
}
}  // namespace

int RunInfo(const std::vector<std::string>& arguments) {
    if (arguments.size() != 1) {
        fputs("cvi: usage: cvi info FILE.cvi\n", stderr);
        return CVI_EXIT_USAGE;
    }
    const std::string& path = arguments[0];
    std::vector<uint8_t> file;
    std::string problem;
    if (!ReadWholeFile(path, &file, &problem)) {
        fprintf(stderr, "cvi: %s: %s\n", path.c_str(), problem.c_str());
        return CVI_EXIT_BAD_INPUT;
    }
    printf("file:    %s, %zu bytes\n", path.c_str(), file.size());
    if (const char* layout = CviLayoutProblem(file)) {
        printf("refused: %s\n", layout);
        return CVI_EXIT_BAD_INPUT;
    }
    PrintHeader(file.data());
    PrintSummary(file);
    printf("frames:  %u\n", GetWord(file.data() + CVI_COUNT_OFFSET));
    if (!PrintFrames(file)) {
        printf("refused: some frames would not play (see above)\n");
        return CVI_EXIT_BAD_INPUT;
    }
    return CVI_EXIT_OK;
}
