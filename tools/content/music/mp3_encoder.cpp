// MP3 encoding with LAME (see mp3_encoder.h).
#include "tools/content/music/mp3_encoder.h"

#include <lame/lame.h>

#include <algorithm>
#include <memory>

#include "tools/content/music/dsp_constants.h"

namespace {
struct LAMECLOSER {
    void operator()(lame_global_flags* flags) const { lame_close(flags); }
};
using LAMEHANDLE = std::unique_ptr<lame_global_flags, LAMECLOSER>;

// Frames handed to LAME per call: its output buffer is sized for this.
constexpr int kChunkFrames = 8192;

bool Configure(lame_global_flags* flags) {
    lame_set_in_samplerate(flags, kSampleRate);
    lame_set_out_samplerate(flags, kSampleRate);
    lame_set_num_channels(flags, 2);
    lame_set_mode(flags, JOINT_STEREO);
    lame_set_VBR(flags, vbr_off);
    lame_set_brate(flags, 192);
    // Quality 5 is LAME's everyday setting: at 192 kbps the better settings
    // cost several times the time for no audible difference.
    lame_set_quality(flags, 5);
    lame_set_write_id3tag_automatic(flags, 0);
    lame_set_bWriteVbrTag(flags, 1);
    return lame_init_params(flags) >= 0;
}
}  // namespace

bool EncodeMp3(const std::vector<float>& interleaved, std::vector<unsigned char>* mp3, std::string* error) {
    LAMEHANDLE flags(lame_init());
    if (!flags || !Configure(flags.get())) {
        *error = "the MP3 encoder cannot be set up";
        return false;
    }
    mp3->clear();
    // LAME's own bound: 1.25 x samples + 7200 bytes per call.
    std::vector<unsigned char> buffer(kChunkFrames * 5 / 4 + 7200);
    const size_t frames = interleaved.size() / 2;
    for (size_t first = 0; first < frames; first += kChunkFrames) {
        int count = (int)std::min<size_t>(kChunkFrames, frames - first);
        int written = lame_encode_buffer_interleaved_ieee_float(
            flags.get(), interleaved.data() + 2 * first, count, buffer.data(), (int)buffer.size());
        if (written < 0) {
            *error = "the MP3 encoder failed (" + std::to_string(written) + ")";
            return false;
        }
        mp3->insert(mp3->end(), buffer.begin(), buffer.begin() + written);
    }
    int written = lame_encode_flush(flags.get(), buffer.data(), (int)buffer.size());
    if (written < 0) {
        *error = "the MP3 encoder failed to finish (" + std::to_string(written) + ")";
        return false;
    }
    mp3->insert(mp3->end(), buffer.begin(), buffer.begin() + written);
    // The info frame, now that LAME knows the totals, replaces its placeholder.
    size_t tagSize = lame_get_lametag_frame(flags.get(), buffer.data(), buffer.size());
    if (tagSize > 0 && tagSize <= mp3->size()) std::copy(buffer.begin(), buffer.begin() + tagSize, mp3->begin());
    return true;
}
