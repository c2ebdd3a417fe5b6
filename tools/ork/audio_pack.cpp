// The multimedia mode of the encoder: every byte becomes the difference between
// the decoder's prediction for its channel and the byte itself, coded with one
// Huffman table per channel. Whether a member is coded so, and with how many
// channels, is decided by packing a sample of it every way.
#include <algorithm>
#include <vector>

#include "data/rar_audio_lanes.h"
#include "tools/ork/rar_pack.h"
#include "tools/ork/table_set.h"

using namespace rar;

namespace {
constexpr uint32_t kAudioBlock = 1 << 17;
constexpr uint32_t kSamplePiece = 1 << 14;
constexpr uint32_t kSamplePieces = 4;
constexpr int kSampleLevel = 3;     // the literal mode's sample packs no better than -m3
constexpr uint64_t kLiteralMargin = 32;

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

    // Codes count bytes: their symbols and channels into the arrays given.
    void CodeBytes(const uint8_t* bytes, uint32_t count, uint16_t* symbols, uint8_t* channelOf) {
        uint32_t at = 0;
        auto one = [&] {
            int channel;
            symbols[at] = (uint16_t)Code(bytes[at], &channel);
            channelOf[at++] = (uint8_t)channel;
        };
        while (at < count && currentChannel != 0) one();
#ifdef QUILLON_AUDIO_LANES
        switch (channels) {
            case 1: CodeGroups<1>(bytes, count, &at, symbols, channelOf); break;
            case 2: CodeGroups<2>(bytes, count, &at, symbols, channelOf); break;
            case 3: CodeGroups<3>(bytes, count, &at, symbols, channelOf); break;
            case 4: CodeGroups<4>(bytes, count, &at, symbols, channelOf); break;
        }
#endif
        while (at < count) one();
    }

#ifdef QUILLON_AUDIO_LANES
    // Whole groups from channel 0 on, the predictors side by side as the
    // decoder steps them.
    template <int kChannels>
    void CodeGroups(const uint8_t* bytes, uint32_t count, uint32_t* at, uint16_t* symbols, uint8_t* channelOf) {
        typedef AUDIOLANES<kChannels> LANES;
        if (!LANES::InStep(predictor)) return;
        LANES lanes;
        lanes.Load(predictor);
        uint32_t i = *at;
        for (; count - i >= (uint32_t)kChannels; i += kChannels) {
            uint32_t group[kChannels];
            bool periodEnded = lanes.Code(bytes + i, &channelDelta, group);
            for (int c = 0; c < kChannels; c++) {
                symbols[i + c] = (uint16_t)group[c];
                channelOf[i + c] = (uint8_t)c;
            }
            if (periodEnded) lanes.EndPeriod(predictor);
        }
        lanes.Store(predictor);
        *at = i;
    }
#endif

    void StoreInto(PACKSTATE* state) const {
        for (int i = 0; i < kMaxChannels; i++) state->predictor[i] = predictor[i];
        state->channelDelta = channelDelta;
        state->currentChannel = currentChannel;
    }
};

}  // namespace

// The sample: up to kSamplePieces pieces of kSamplePiece bytes spread evenly over
// the member (the whole member when it is no longer than that). Each piece is
// packed on its own both ways, in multimedia mode with every channel count, by
// a packer of its own; predictors start from the member's state, and the
// literal mode from no history, as at the start of a member.
RARPACKER::SAMPLE RARPACKER::SampleMember(uint32_t begin, uint32_t end, const PACKSTATE& state, int level,
                                          MULTIMEDIA multimedia) {
    uint32_t size = end - begin;
    uint32_t pieces = size <= kSamplePiece * kSamplePieces ? 1 : kSamplePieces;
    uint32_t pieceSize = pieces == 1 ? size : kSamplePiece;
    bool audioAllowed = multimedia != MULTIMEDIA::NEVER, literalAllowed = multimedia != MULTIMEDIA::ALWAYS;
    uint64_t literalBits = 0, audioBits[kMaxChannels] = {};
    if (!probe_) probe_ = std::make_unique<RARPACKER>();
    RARPACKER& probe = *probe_;
    for (uint32_t piece = 0; piece < pieces; piece++) {
        uint32_t start = pieces == 1 ? begin : begin + (uint32_t)((uint64_t)(size - pieceSize) * piece / (pieces - 1));
        probe.Begin(data_ + start, pieceSize);
        for (int channels = 1; audioAllowed && channels <= kMaxChannels; channels++) {
            PACKSTATE audio = state;
            BITWRITER out;
            probe.PackAudioMode(0, pieceSize, channels, &audio, &out);
            audioBits[channels - 1] += out.BitCount();
        }
        if (literalAllowed) {
            PACKSTATE literal = state;
            BITWRITER out;
            PACKOPTIONS options;
            options.level = std::min(level, kSampleLevel);
            probe.PackLiteralMode(0, pieceSize, 0, options, &literal, &out);
            literalBits += out.BitCount();
        }
    }
    SAMPLE sample;
    uint64_t bestBits = literalBits;
    if (audioAllowed) {
        sample.channels = 1;
        for (int channels = 2; channels <= kMaxChannels; channels++)
            if (audioBits[channels - 1] < audioBits[sample.channels - 1]) sample.channels = channels;
        // Multimedia mode must win clearly: the literal mode's matches reach
        // much further back in the whole member than in a sample piece.
        uint64_t audio = audioBits[sample.channels - 1];
        if (literalAllowed && audio >= literalBits - literalBits / kLiteralMargin) sample.channels = 0;
        if (!literalAllowed || audio < bestBits) bestBits = audio;
    }
    uint64_t sampleBits = (uint64_t)pieces * pieceSize * 8;
    sample.incompressible = bestBits > sampleBits - sampleBits / 64;
    return sample;
}

void RARPACKER::PackAudioMode(uint32_t begin, uint32_t end, int channels, PACKSTATE* state,
                              BITWRITER* out) {
    std::vector<uint16_t> symbols;
    std::vector<uint8_t> symbolChannel;
    for (uint32_t blockStart = begin; blockStart < end; blockStart += kAudioBlock) {
        uint32_t blockEnd = end - blockStart > kAudioBlock ? blockStart + kAudioBlock : end;
        AUDIOSTATE audio(*state, channels);
        symbols.resize(blockEnd - blockStart);
        symbolChannel.resize(blockEnd - blockStart);
        audio.CodeBytes(data_ + blockStart, blockEnd - blockStart, symbols.data(), symbolChannel.data());
        uint32_t frequency[kMaxTableSize] = {};
        for (size_t i = 0; i < symbols.size(); i++) frequency[kAudioSymbols * symbolChannel[i] + symbols[i]]++;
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
