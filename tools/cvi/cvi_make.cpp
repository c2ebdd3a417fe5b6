// cvi make: checks every frame as the engine will decode it and writes the CVI.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "image/cvianim.h"
#include "tools/cvi/cvi_tool.h"
#include "tools/cvi/jpeg_probe.h"

namespace {
struct RATE {
    uint32_t frames = 25;
    uint32_t seconds = 1;
};

// A positive whole number that fits 32 bits, digits only.
bool ParseCount(const std::string& text, uint32_t* value) {
    if (text.empty() || text.size() > 10) return false;
    uint64_t number = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        number = number * 10 + (uint64_t)(c - '0');
    }
    if (number == 0 || number > UINT32_MAX) return false;
    *value = (uint32_t)number;
    return true;
}

// "N" or "N/D".
bool ParseRate(const std::string& text, RATE* rate) {
    size_t slash = text.find('/');
    if (slash == std::string::npos) {
        rate->seconds = 1;
        return ParseCount(text, &rate->frames);
    }
    return ParseCount(text.substr(0, slash), &rate->frames) &&
           ParseCount(text.substr(slash + 1), &rate->seconds);
}

struct FRAMEFILE {
    std::string path;
    std::vector<uint8_t> bytes;
};

// Reads and checks one frame against frame 0's size (taken from it when index is 0).
bool LoadFrame(const std::string& path, size_t index, int32_t* width, int32_t* height,
               FRAMEFILE* frame) {
    std::string problem;
    frame->path = path;
    if (!ReadWholeFile(path, &frame->bytes, &problem)) {
        fprintf(stderr, "cvi: %s: %s\n", path.c_str(), problem.c_str());
        return false;
    }
    JPEGPROBE probe = ProbeJpeg(frame->bytes.data(), frame->bytes.size(), true);
    if (!probe.ok) {
        fprintf(stderr, "cvi: %s: not a JPEG that decodes cleanly: %s\n", path.c_str(),
                probe.problem.c_str());
        return false;
    }
    if (probe.components != 1 && probe.components != 3) {
        fprintf(stderr, "cvi: %s: %d colour components; frames must be colour or greyscale\n",
                path.c_str(), probe.components);
        return false;
    }
    if (probe.width > CVI_MAX_SIDE || probe.height > CVI_MAX_SIDE) {
        fprintf(stderr, "cvi: %s: %d x %d pixels; frames must be at most 256 x 256\n",
                path.c_str(), probe.width, probe.height);
        return false;
    }
    if (index == 0) {
        *width = probe.width;
        *height = probe.height;
    } else if (probe.width != *width || probe.height != *height) {
        fprintf(stderr, "cvi: %s: %d x %d pixels, but the first frame is %d x %d\n",
                path.c_str(), probe.width, probe.height, *width, *height);
        return false;
    }
    return true;
}

std::vector<uint8_t> BuildCvi(const std::vector<FRAMEFILE>& frames, int32_t width,
                              int32_t height, const RATE& rate) {
    std::vector<uint8_t> out(CVI_MAGIC, CVI_MAGIC + 4);
    PutWord(&out, CVI_LAYOUT_VERSION);
    PutWord(&out, (uint32_t)width);
    PutWord(&out, (uint32_t)height);
    PutWord(&out, rate.frames);
    PutWord(&out, rate.seconds);
    PutWord(&out, 0);
    PutWord(&out, (uint32_t)frames.size());
    for (const FRAMEFILE& frame : frames) PutWord(&out, (uint32_t)frame.bytes.size());
    for (const FRAMEFILE& frame : frames)
        out.insert(out.end(), frame.bytes.begin(), frame.bytes.end());
    return out;
}

bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) {
        fprintf(stderr, "cvi: %s: %s\n", path.c_str(), strerror(errno));
        return false;
    }
    bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    written = (fclose(file) == 0) && written;
    if (!written) {
        fprintf(stderr, "cvi: %s: could not write the whole file\n", path.c_str());
        remove(path.c_str());
    }
    return written;
}
}  // namespace

int RunMake(const std::vector<std::string>& arguments) {
    RATE rate;
    size_t next = 0;
    if (next < arguments.size() && arguments[next].rfind("--rate", 0) == 0) {
        std::string value = arguments[next].size() > 6 && arguments[next][6] == '='
                                ? arguments[next].substr(7)
                                : (++next < arguments.size() ? arguments[next] : "");
        if (!ParseRate(value, &rate)) {
            fprintf(stderr, "cvi: bad --rate '%s': give N or N/D, both positive\n",
                    value.c_str());
            return CVI_EXIT_USAGE;
        }
        ++next;
    }
    if (arguments.size() < next + 2) {
        fputs("cvi: usage: cvi make [--rate N[/D]] OUT.cvi FRAME.jpg...\n", stderr);
        return CVI_EXIT_USAGE;
    }
    std::string outPath = arguments[next++];
    std::vector<FRAMEFILE> frames(arguments.size() - next);
    int32_t width = 0, height = 0;
    uint64_t total = CVI_TABLE_OFFSET + 4 * (uint64_t)frames.size();
    for (size_t i = 0; i < frames.size(); ++i) {
        if (!LoadFrame(arguments[next + i], i, &width, &height, &frames[i]))
            return CVI_EXIT_BAD_INPUT;
        total += frames[i].bytes.size();
    }
    // The engine holds a whole file in one block with a 32-bit signed size.
    if (total > INT32_MAX) {
        fprintf(stderr, "cvi: the frames add up to more than 2 GiB\n");
        return CVI_EXIT_BAD_INPUT;
    }
    if (!WriteWholeFile(outPath, BuildCvi(frames, width, height, rate)))
        return CVI_EXIT_BAD_INPUT;
    printf("%s: %zu frames of %d x %d pixels, %u/%u frames per second, %llu bytes\n",
           outPath.c_str(), frames.size(), width, height, rate.frames, rate.seconds,
           (unsigned long long)total);
    return CVI_EXIT_OK;
}
