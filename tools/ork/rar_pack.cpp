// The encoder's member level: fresh or continued decoder state, the choice
// between literal and multimedia mode (from a sample of the member), empty members and the bits that follow
// an encrypted member's data.
#include "tools/ork/rar_pack.h"

#include <algorithm>

#include "tools/ork/table_set.h"

using namespace rar;

void PACKSTATE::ResetForNewStream() {
    std::fill(previousLengths, previousLengths + kMaxTableSize, 0);
    previousTableSize = 0;
    currentChannel = 0;
    channelDelta = 0;
    for (AUDIOPREDICTOR& p : predictor) p = AUDIOPREDICTOR();
    std::fill(previousDistance, previousDistance + 4, 0);
    distanceIndex = 0;
    lastDistance = lastLength = 0;
}

void RARPACKER::Begin(const uint8_t* data, uint32_t size) {
    data_ = data;
    size_ = size;
    finder_.Reset(data, size);
    inserted_ = 0;
    treeReady_ = false;
    treeInserted_ = 0;
    streamStart_ = 0;
    state_ = PACKSTATE();
}

std::vector<uint8_t> RARPACKER::PackMember(uint32_t begin, uint32_t end, bool continuation,
                                           const PACKOPTIONS& options) {
    if (!continuation) {
        state_.ResetForNewStream();
        streamStart_ = begin;
    }
    state_.tableReadPending = !continuation;
    // Matches reach back no further than the start of the stream: the decoder
    // clears its window there.
    uint32_t lowest = streamStart_;
    inserted_ = std::max(inserted_, lowest);
    treeInserted_ = std::max(treeInserted_, lowest);
    BITWRITER out;
    if (begin == end) {
        if (state_.tableReadPending) {
            // The decoder reads a table set even for no data: send a minimal one.
            uint8_t lengths[kTableSize] = {};
            lengths[0] = lengths[kNewTables] = 1;
            WriteTableSet(lengths, false, 0, &state_, &out);
        }
        return out.Finish();
    }
    SAMPLE sample = SampleMember(begin, end, state_, options.level, options.multimedia);
    if (options.mayStore && sample.incompressible) return {};
    int channels = sample.channels;
    if (channels)
        PackAudioMode(begin, end, channels, &state_, &out);
    else
        PackLiteralMode(begin, end, lowest, options, &state_, &out);
    // Decoders look past the last symbol: ours decodes one more symbol when
    // enough bytes follow (padding of encrypted data may), others read a byte
    // ahead. A symbol that is not a switch to new tables, then a spare byte,
    // give both what they look for.
    WriteHarmlessSymbol(state_, &out);
    std::vector<uint8_t> bytes = out.Finish();
    bytes.push_back(0);
    return bytes;
}
