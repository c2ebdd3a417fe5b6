// cvi make: checks every frame as the engine will decode it and writes the CVI.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "image/cvianim.h"
#include "tools/cvi/cvi_bytes.h"
#include "tools/cvi/cvi_tool.h"
#include "tools/cvi/cvi_writer.h"

namespace {
// A positive whole number that fits 32 bits, digits only.
bool ParseCount(const std::string& text, uint32_t* value) {
    // Ten digits is the most a 32-bit value can have. Longer text is refused before the loop, so
    // number cannot overflow 64 bits.
    if (text.empty() || text.size() > 10) return false;
    uint64_t number = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        number = number * 10 + (uint64_t)(c - '0');
    }
    // Zero is refused, so a rate never has a zero numerator or denominator. "4294967296" passes
    // the length check but is refused here.
    if (number == 0 || number > UINT32_MAX) return false;
    *value = (uint32_t)number;
    return true;
}

// "N" or "N/D".
bool ParseRate(const std::string& text, CVIRATE* rate) {
    // Without a slash the denominator is 1, so "30" gives 30/1 and "30000/1001" gives 30000 frames
    // per 1001 seconds. A second slash stays in the denominator text, which ParseCount refuses.
    size_t slash = text.find('/');
    if (slash == std::string::npos) {
        rate->seconds = 1;
        return ParseCount(text, &rate->frames);
    }
    return ParseCount(text.substr(0, slash), &rate->frames) &&
           ParseCount(text.substr(slash + 1), &rate->seconds);
}

// Reads one frame file and checks it against frame 0's size (taken from it when
// index is 0).
bool LoadFrame(const std::string& path, size_t index, CVIFRAMESIZE* frameSize,
               std::vector<uint8_t>* frame) {
    std::string problem;
    // Frame 0 fills frameSize and every later frame is compared with it, so frames must be loaded
    // in index order.
    if (!ReadWholeFile(path, frame, &problem) ||
        !CheckCviFrame(frame->data(), frame->size(), index == 0, frameSize, &problem)) {
        fprintf(stderr, "cvi: %s: %s\n", path.c_str(), problem.c_str());
        return false;
    }
    return true;
}

bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    // Unlike cvi x, this writes straight to the output path and replaces any existing file.
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) {
        fprintf(stderr, "cvi: %s: %s\n", path.c_str(), strerror(errno));
        return false;
    }
    bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    written = (fclose(file) == 0) && written;
    if (!written) {
        fprintf(stderr, "cvi: %s: could not write the whole file\n", path.c_str());
        // A partly written output is deleted rather than left behind.
        remove(path.c_str());
    }
    return written;
}
}  // namespace

int RunMake(const std::vector<std::string>& arguments) {
    CVIRATE rate;
    size_t next = 0;
    // --rate is accepted only as the first argument, either as --rate=N/D or as --rate followed by
    // its value in the next argument. A missing value leaves an empty string, which ParseRate
    // refuses.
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
    // At least the output path and one frame must follow.
    if (arguments.size() < next + 2) {
        fputs("cvi: usage: cvi make [--rate N[/D]] OUT.cvi FRAME.jpg...\n", stderr);
        return CVI_EXIT_USAGE;
    }
    std::string outPath = arguments[next++];
    std::vector<std::vector<uint8_t>> frames(arguments.size() - next);
    CVIFRAMESIZE frameSize;
    // Header, count and size table are summed in 64 bits along with the frames, so the 2 GiB check
    // cannot wrap however many or how large the frames are.
    uint64_t total = CVI_TABLE_OFFSET + 4 * (uint64_t)frames.size();
    for (size_t i = 0; i < frames.size(); ++i) {
        if (!LoadFrame(arguments[next + i], i, &frameSize, &frames[i])) return CVI_EXIT_BAD_INPUT;
        total += frames[i].size();
    }
    if (total > CVI_MAX_FILE_BYTES) {
        fprintf(stderr, "cvi: the frames add up to more than 2 GiB\n");
        return CVI_EXIT_BAD_INPUT;
    }
    if (!WriteWholeFile(outPath, LayCviFile(frames, frameSize, rate))) return CVI_EXIT_BAD_INPUT;
    // total equals the byte count LayCviFile produces, so it is reported without measuring the
    // written file.
    printf("%s: %zu frames of %d x %d pixels, %u/%u frames per second, %llu bytes\n",
           outPath.c_str(), frames.size(), frameSize.width, frameSize.height, rate.frames,
           rate.seconds, (unsigned long long)total);
    return CVI_EXIT_OK;
}
