// CVI files in memory: frame checks and layout.
#include "tools/cvi/cvi_writer.h"

#include "image/cvianim.h"
#include "tools/cvi/cvi_bytes.h"
#include "tools/cvi/jpeg_probe.h"

bool CheckCviFrame(const uint8_t* bytes, size_t size, bool first, CVIFRAMESIZE* frameSize,
                   std::string* problem) {
    // Decodes the whole stream, so truncation or damage found only partway through is caught. A
    // libjpeg warning also counts as failure.
    JPEGPROBE probe = ProbeJpeg(bytes, size, true);
    if (!probe.ok) {
        *problem = "not a JPEG that decodes cleanly: " + probe.problem;
        return false;
    }
    // Only one or three output components pass; any other count is refused.
    if (probe.components != 1 && probe.components != 3) {
        *problem = std::to_string(probe.components) +
                   " colour components; frames must be colour or greyscale";
        return false;
    }
    std::string pixels = std::to_string(probe.width) + " x " + std::to_string(probe.height);
    if (probe.width > CVI_MAX_SIDE || probe.height > CVI_MAX_SIDE) {
        *problem = pixels + " pixels; frames must be at most 256 x 256";
        return false;
    }
    // The first frame sets the size and later ones are compared with it. The caller must therefore
    // pass frames in order and reuse the same frameSize.
    if (first) {
        frameSize->width = probe.width;
        frameSize->height = probe.height;
    } else if (probe.width != frameSize->width || probe.height != frameSize->height) {
        *problem = pixels + " pixels, but the first frame is " +
                   std::to_string(frameSize->width) + " x " + std::to_string(frameSize->height);
        return false;
    }
    return true;
}

std::vector<uint8_t> LayCviFile(const std::vector<std::vector<uint8_t>>& frames,
                                const CVIFRAMESIZE& frameSize, const CVIRATE& rate) {
    // The four magic bytes come first, then seven words: version, width, height, rate numerator,
    // rate denominator, reserved 0 and frame count.
    std::vector<uint8_t> out(CVI_MAGIC, CVI_MAGIC + 4);
    PutWord(&out, CVI_LAYOUT_VERSION);
    PutWord(&out, (uint32_t)frameSize.width);
    PutWord(&out, (uint32_t)frameSize.height);
    PutWord(&out, rate.frames);
    PutWord(&out, rate.seconds);
    PutWord(&out, 0);
    PutWord(&out, (uint32_t)frames.size());
    // All sizes come before any frame data, so frame i's offset is the end of the table plus the
    // sum of the earlier sizes.
    for (const std::vector<uint8_t>& frame : frames) PutWord(&out, (uint32_t)frame.size());
    for (const std::vector<uint8_t>& frame : frames) out.insert(out.end(), frame.begin(), frame.end());
    return out;
}

// Runs the same checks as cvi make but returns the message instead of printing it. *file is left
// untouched on failure.
bool BuildCviFile(const std::vector<std::vector<uint8_t>>& frames, const CVIRATE& rate,
                  std::vector<uint8_t>* file, std::string* problem) {
    if (frames.empty()) {
        *problem = "no frames";
        return false;
    }
    CVIFRAMESIZE frameSize;
    uint64_t total = CVI_TABLE_OFFSET + 4 * (uint64_t)frames.size();
    for (size_t i = 0; i < frames.size(); ++i) {
        std::string why;
        if (!CheckCviFrame(frames[i].data(), frames[i].size(), i == 0, &frameSize, &why)) {
            *problem = "frame " + std::to_string(i) + ": " + why;
            return false;
        }
        total += frames[i].size();
    }
    if (total > CVI_MAX_FILE_BYTES) {
        *problem = "the frames add up to more than 2 GiB";
        return false;
    }
    *file = LayCviFile(frames, frameSize, rate);
    return true;
}
