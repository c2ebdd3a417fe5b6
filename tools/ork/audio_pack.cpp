// The multimedia mode of the encoder: every byte becomes the difference between
// the decoder's prediction for its channel and the byte itself, coded with one
// Huffman table per channel. The channel count is the one whose differences
// come out smallest.
#include <cmath>
#include <vector>

#include "tools/ork/rar_pack.h"
#include "tools/ork/table_set.h"

using namespace rar;

namespace {
constexpr uint32_t kAudioBlock = 1 << 17;
constexpr uint32_t kChannelSample = 1 << 21;

// The predictors, channel and channel delta as a table set for `channels`
// channels leaves them.
struct AUDIOSTATE {
    AUDIOPREDICTOR predictor[kMaxChannels];
    int32_t channelDelta;
    int currentChannel;
    int channels;

    AUDIOSTATE(const PACKSTATE& state, int channelCount) : channels(channelCount) {
        for (int i = 0; i < kMaxChannels; i++) predictor[i] = state.predictor[i];
        channelDelta = state.channelDelta;
        currentChannel = state.currentChannel < channelCount ? state.currentChannel : 0;
    }

    // The symbol for byte on the current channel, stepping the state past it.
    uint32_t Code(uint8_t byte, int* channel) {
        *channel = currentChannel;
        AUDIOPREDICTOR& p = predictor[currentChannel];
        int32_t prediction = p.Predict(channelDelta);
        uint32_t symbol = AUDIOPREDICTOR::SymbolFor(prediction, byte);
        p.Apply(prediction, symbol, &channelDelta);
        if (++currentChannel == channels) currentChannel = 0;
        return symbol;
    }

    void StoreInto(PACKSTATE* state) const {
        for (int i = 0; i < kMaxChannels; i++) state->predictor[i] = predictor[i];
        state->channelDelta = channelDelta;
        state->currentChannel = currentChannel;
    }
};

double EntropyBits(const std::vector<uint32_t>& counts) {
    double total = 0, bits = 0;
    for (uint32_t c : counts) total += c;
    for (uint32_t c : counts)
        if (c) bits -= c * std::log2(c / total);
    return bits;
}
}  // namespace

int RARPACKER::ChooseChannels(uint32_t begin, uint32_t end, const PACKSTATE& state) const {
    uint32_t sampleEnd = end - begin > kChannelSample ? begin + kChannelSample : end;
    int best = 1;
    double bestBits = 0;
    for (int channels = 1; channels <= kMaxChannels; channels++) {
        AUDIOSTATE audio(state, channels);
        std::vector<uint32_t> counts(kAudioSymbols * kMaxChannels, 0);
        for (uint32_t at = begin; at < sampleEnd; at++) {
            int channel;
            uint32_t symbol = audio.Code(data_[at], &channel);
            counts[kAudioSymbols * channel + symbol]++;
        }
        double bits = 0;
        for (int c = 0; c < channels; c++)
            bits += EntropyBits(std::vector<uint32_t>(counts.begin() + kAudioSymbols * c,
                                                      counts.begin() + kAudioSymbols * (c + 1)));
        if (channels == 1 || bits < bestBits) best = channels, bestBits = bits;
    }
    return best;
}

void RARPACKER::PackAudioMode(uint32_t begin, uint32_t end, int channels, PACKSTATE* state,
                              BITWRITER* out) {
    std::vector<uint16_t> symbols;
    std::vector<uint8_t> symbolChannel;
    for (uint32_t blockStart = begin; blockStart < end; blockStart += kAudioBlock) {
        uint32_t blockEnd = end - blockStart > kAudioBlock ? blockStart + kAudioBlock : end;
        AUDIOSTATE audio(*state, channels);
        symbols.clear();
        symbolChannel.clear();
        uint32_t frequency[kMaxTableSize] = {};
        for (uint32_t at = blockStart; at < blockEnd; at++) {
            int channel;
            uint32_t symbol = audio.Code(data_[at], &channel);
            symbols.push_back((uint16_t)symbol);
            symbolChannel.push_back((uint8_t)channel);
            frequency[kAudioSymbols * channel + symbol]++;
        }
        uint8_t lengths[kMaxTableSize] = {};
        for (int c = 0; c < channels; c++) {
            frequency[kAudioSymbols * c + kAudioNewTables]++;  // the way to the next set
            CodeLengthsFor(frequency + kAudioSymbols * c, kAudioSymbols, lengths + kAudioSymbols * c);
        }
        WriteTableSet(lengths, true, channels, state, out);
        audio.StoreInto(state);
        for (size_t i = 0; i < symbols.size(); i++)
            WriteSymbol(*state, kAudioSymbols * symbolChannel[i], symbols[i], out);
    }
}
