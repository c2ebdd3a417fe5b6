// The multimedia predictors stepped side by side, a group of bytes at a time,
// against each channel's predictor stepped byte by byte: the encoder's groups
// give the same symbols and leave the same state, and the decoder's groups
// turn those symbols back into the bytes. Starts mid-period and from adapted
// weights, over several periods, for every channel count.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "data/rar_audio_lanes.h"

#ifdef QUILLON_AUDIO_LANES
namespace {

constexpr int kMaxChannels = 4;

struct CHANNELS {
    AUDIOPREDICTOR predictor[kMaxChannels];
    int32_t channelDelta = 0;
};

// A signal the weights adapt to: a slow wave per channel with some noise.
std::vector<uint8_t> Signal(int channels, int groups) {
    std::vector<uint8_t> bytes;
    uint32_t seed = 12345;
    for (int g = 0; g < groups; g++)
        for (int c = 0; c < channels; c++) {
            seed = seed * 1103515245 + 12345;
            double wave = 100 * std::sin(g * 0.05 * (c + 1)) + 128;
            bytes.push_back((uint8_t)((int)wave + (int)((seed >> 16) % 9) - 4));
        }
    return bytes;
}

// Codes bytes one at a time from channel 0 on; returns the symbols.
std::vector<uint32_t> CodeOneByOne(CHANNELS* state, int channels, const uint8_t* bytes, size_t count) {
    std::vector<uint32_t> symbols;
    for (size_t i = 0; i < count; i++) {
        AUDIOPREDICTOR& p = state->predictor[i % channels];
        int32_t prediction = p.Predict(state->channelDelta);
        uint32_t symbol = AUDIOPREDICTOR::SymbolFor(prediction, bytes[i]);
        p.Apply(prediction, symbol, &state->channelDelta);
        symbols.push_back(symbol);
    }
    return symbols;
}

template <int kChannels>
std::vector<uint32_t> CodeInGroups(CHANNELS* state, const uint8_t* bytes, size_t groups) {
    AUDIOLANES<kChannels> lanes;
    lanes.Load(state->predictor);
    std::vector<uint32_t> symbols(groups * kChannels);
    for (size_t g = 0; g < groups; g++)
        if (lanes.Code(bytes + g * kChannels, &state->channelDelta, &symbols[g * kChannels]))
            lanes.EndPeriod(state->predictor);
    lanes.Store(state->predictor);
    return symbols;
}

template <int kChannels>
std::vector<uint8_t> DecodeInGroups(CHANNELS* state, const std::vector<uint32_t>& symbols) {
    AUDIOLANES<kChannels> lanes;
    lanes.Load(state->predictor);
    std::vector<uint8_t> bytes(symbols.size());
    for (size_t at = 0; at < symbols.size(); at += kChannels)
        if (lanes.Step(&symbols[at], &state->channelDelta, &bytes[at])) lanes.EndPeriod(state->predictor);
    lanes.Store(state->predictor);
    return bytes;
}

void ExpectSameState(const CHANNELS& expected, const CHANNELS& actual, int channels) {
    EXPECT_EQ(expected.channelDelta, actual.channelDelta);
    for (int c = 0; c < channels; c++) {
        SCOPED_TRACE(testing::Message() << "channel " << c);
        const AUDIOPREDICTOR& e = expected.predictor[c];
        const AUDIOPREDICTOR& a = actual.predictor[c];
        for (int k = 0; k < 5; k++) EXPECT_EQ(e.weight[k], a.weight[k]) << "weight " << k;
        for (int k = 0; k < 4; k++) {
            EXPECT_EQ(e.delta[k], a.delta[k]) << "delta " << k;
            EXPECT_EQ(e.errorBelow[k], a.errorBelow[k]) << "errorBelow " << k;
            EXPECT_EQ(e.errorAbove[k], a.errorAbove[k]) << "errorAbove " << k;
        }
        EXPECT_EQ(e.lastDelta, a.lastDelta);
        EXPECT_EQ(e.errorSum, a.errorSum);
        EXPECT_EQ(e.errorBelowT, a.errorBelowT);
        EXPECT_EQ(e.errorAboveT, a.errorAboveT);
        EXPECT_EQ(e.byteCount, a.byteCount);
        EXPECT_EQ(e.lastValue, a.lastValue);
    }
}

template <int kChannels>
void CheckGroups() {
    // Whole groups coded one by one first: 0 starts at a period's start, 5 in
    // the middle of one, 100 from weights that have adapted three times.
    for (int leadGroups : {0, 5, 100}) {
        SCOPED_TRACE(testing::Message() << kChannels << " channels after " << leadGroups << " groups");
        const int groups = 300;
        std::vector<uint8_t> bytes = Signal(kChannels, leadGroups + groups);
        CHANNELS start;
        CodeOneByOne(&start, kChannels, bytes.data(), (size_t)leadGroups * kChannels);
        const uint8_t* rest = bytes.data() + leadGroups * kChannels;

        CHANNELS oneByOne = start;
        std::vector<uint32_t> expected = CodeOneByOne(&oneByOne, kChannels, rest, (size_t)groups * kChannels);
        CHANNELS coded = start;
        std::vector<uint32_t> symbols = CodeInGroups<kChannels>(&coded, rest, groups);
        ASSERT_EQ(expected, symbols);
        ExpectSameState(oneByOne, coded, kChannels);

        CHANNELS decoded = start;
        std::vector<uint8_t> back = DecodeInGroups<kChannels>(&decoded, symbols);
        ASSERT_EQ(std::vector<uint8_t>(rest, rest + groups * kChannels), back);
        ExpectSameState(oneByOne, decoded, kChannels);
    }
}

TEST(AudioLanes, GroupsCodeAndDecodeAsEachChannelDoesByItself) {
    CheckGroups<1>();
    CheckGroups<2>();
    CheckGroups<3>();
    CheckGroups<4>();
}

}  // namespace
#endif
