// The multimedia predictors of up to four channels side by side, in 16-bit
// lanes, for the decoder's hot loop and the encoder's (Step takes symbols to
// bytes, Code bytes to symbols). Within one group of bytes (one per
// channel) only the channel delta links the channels: every channel's history
// part of the prediction, and every error sum, can be taken for all channels
// at once. What stays one byte after the other is the short chain through the
// channel delta.
//
// The lanes hold exactly what AUDIOPREDICTOR holds (Load and Store convert),
// and stepping or coding a group gives the very bytes, symbols and state that
// stepping each channel's AUDIOPREDICTOR would. Every value in the lanes fits
// 16 bits: deltas lie within ±255 and weights within -17..16, so the history
// part taken in lanes stays below 2^14; an error term is at most 1024 + 255
// and the sums hold at most 32 terms (40,928), read back as unsigned.
#pragma once

#if defined(__SSE2__) || defined(_M_X64)
#define QUILLON_AUDIO_LANES 1

#include <emmintrin.h>

#include <cstdint>

#include "data/rar_audio.h"

// Up to four values in the first lanes (the rest zero), built in registers:
// lanes assembled in memory from narrower stores would have to wait for those
// stores to land.
template <int kCount>
inline __m128i FirstLanes(const int32_t* values) {
    __m128i v = _mm_cvtsi32_si128(values[0] & 0xFFFF);
    if constexpr (kCount > 1) v = _mm_insert_epi16(v, values[1], 1);
    if constexpr (kCount > 2) v = _mm_insert_epi16(v, values[2], 2);
    if constexpr (kCount > 3) v = _mm_insert_epi16(v, values[3], 3);
    return v;
}

template <int kChannels>
struct AUDIOLANES {
    // Lanes 0-3 are channels 0-3 of the first named value, lanes 4-7 the same
    // channels of the second; lanes of channels past kChannels stay zero.
    __m128i near;          // D1 | D2
    __m128i far;           // D3 | D4
    __m128i last;          // each channel's last delta | zero
    __m128i nearBelow, nearAbove;  // sums of |e - D1|, |e - D2| and of |e + D1|, |e + D2|
    __m128i farBelow, farAbove;    // the same for D3 and D4
    __m128i channelBelow;  // |e - T| | |e|
    __m128i channelAbove;  // |e + T| | (|e| again, unused)
    // The next prediction is 8 * last value + (K1 + K2) * last delta +
    // (K3 D2 + K4 D3 - K2 D1) + K5 T over the history before the step. The
    // part in brackets is known a whole group ahead, so it is taken then, in
    // lanes: the chain from one byte to the next holds only the K5 T term.
    __m128i nearWeights;   // -K2 | K3
    __m128i farWeights;    // K4 | zero
    alignas(16) int16_t ahead[8];  // the bracket of each channel for the next group
    int32_t weight[kChannels][5];
    int32_t lastWeight[kChannels];   // K1 + K2
    int32_t lastDelta[kChannels];
    int32_t lastValue[kChannels];
    uint32_t byteCount;    // the same for every channel

    // Whether the predictors can go side by side: a group starts with channel
    // 0, so each must have seen as many bytes as the others.
    static bool InStep(const AUDIOPREDICTOR* predictor) {
        for (int c = 1; c < kChannels; c++)
            if (predictor[c].byteCount != predictor[0].byteCount) return false;
        return true;
    }

    void Load(const AUDIOPREDICTOR* predictor) {
        alignas(16) int16_t lanes[10][8] = {};
        for (int c = 0; c < kChannels; c++) {
            const AUDIOPREDICTOR& p = predictor[c];
            Put(lanes[0], c, p.delta[0], p.delta[1]);
            Put(lanes[1], c, p.delta[2], p.delta[3]);
            Put(lanes[2], c, p.lastDelta, 0);
            Put(lanes[3], c, (int32_t)p.errorBelow[0], (int32_t)p.errorBelow[1]);
            Put(lanes[4], c, (int32_t)p.errorAbove[0], (int32_t)p.errorAbove[1]);
            Put(lanes[5], c, (int32_t)p.errorBelow[2], (int32_t)p.errorBelow[3]);
            Put(lanes[6], c, (int32_t)p.errorAbove[2], (int32_t)p.errorAbove[3]);
            Put(lanes[7], c, (int32_t)p.errorBelowT, (int32_t)p.errorSum);
            Put(lanes[8], c, (int32_t)p.errorAboveT, 0);
            Put(lanes[9], c, -p.weight[1], p.weight[2]);
            for (int k = 0; k < 5; k++) weight[c][k] = p.weight[k];
            lastWeight[c] = p.weight[0] + p.weight[1];
            lastDelta[c] = p.lastDelta;
            lastValue[c] = p.lastValue;
        }
        __m128i* vectors[10] = {&near, &far, &last, &nearBelow, &nearAbove,
                                &farBelow, &farAbove, &channelBelow, &channelAbove, &nearWeights};
        for (int i = 0; i < 10; i++) *vectors[i] = _mm_load_si128((const __m128i*)lanes[i]);
        int32_t k4[kChannels];
        for (int c = 0; c < kChannels; c++) k4[c] = weight[c][3];
        farWeights = FirstLanes<kChannels>(k4);
        byteCount = predictor[0].byteCount;
        LookAhead();
    }

    void Store(AUDIOPREDICTOR* predictor) const {
        alignas(16) int16_t lanes[9][8];
        const __m128i vectors[9] = {near, far, last, nearBelow, nearAbove,
                                    farBelow, farAbove, channelBelow, channelAbove};
        for (int i = 0; i < 9; i++) _mm_store_si128((__m128i*)lanes[i], vectors[i]);
        for (int c = 0; c < kChannels; c++) {
            AUDIOPREDICTOR& p = predictor[c];
            p.delta[0] = lanes[0][c];
            p.delta[1] = lanes[0][4 + c];
            p.delta[2] = lanes[1][c];
            p.delta[3] = lanes[1][4 + c];
            for (int k = 0; k < 5; k++) p.weight[k] = weight[c][k];
            p.lastDelta = lastDelta[c];
            p.errorBelow = AUDIOPREDICTOR::LANES{Sum(lanes[3][c]), Sum(lanes[3][4 + c]), Sum(lanes[5][c]),
                                                 Sum(lanes[5][4 + c])};
            p.errorAbove = AUDIOPREDICTOR::LANES{Sum(lanes[4][c]), Sum(lanes[4][4 + c]), Sum(lanes[6][c]),
                                                 Sum(lanes[6][4 + c])};
            p.errorBelowT = (uint32_t)Sum(lanes[7][c]);
            p.errorSum = (uint32_t)Sum(lanes[7][4 + c]);
            p.errorAboveT = (uint32_t)Sum(lanes[8][c]);
            p.lastValue = lastValue[c];
            p.byteCount = byteCount;
        }
    }

    // At the end of a 32-byte period: each predictor moves a weight by its
    // error sums and starts new ones, and the lanes take the result.
    void EndPeriod(AUDIOPREDICTOR* predictor) {
        Store(predictor);
        for (int c = 0; c < kChannels; c++) predictor[c].AdaptWeights();
        Load(predictor);
    }

    // One byte per channel: deltas[c] is channel c's symbol; *channelDelta the
    // delta of the byte before the group, and after it that of its last byte.
    // Returns whether the group ended a 32-byte period, after which the
    // predictors must adapt their weights (EndPeriod).
    bool Step(const uint32_t* deltas, int32_t* channelDelta, uint8_t* out) {
        return Group(channelDelta, [&](int c, int32_t prediction, int32_t* symbol) {
            *symbol = (int32_t)deltas[c];
            int32_t value = prediction - *symbol;
            out[c] = (uint8_t)value;
            return value;
        });
    }

    // The encoder's step: the group's bytes in, and out the symbols that Step
    // decodes back into them, leaving the same state.
    bool Code(const uint8_t* bytes, int32_t* channelDelta, uint32_t* symbols) {
        return Group(channelDelta, [&](int c, int32_t prediction, int32_t* symbol) {
            *symbol = (int32_t)AUDIOPREDICTOR::SymbolFor(prediction, bytes[c]);
            symbols[c] = (uint32_t)*symbol;
            return prediction - *symbol;
        });
    }

private:
    // The chain through a group: each byte's prediction needs the delta of
    // the byte before. valueOf(c, prediction, &symbol) gives channel c's new
    // value and its symbol (and, decoding, writes its byte).
    template <class VALUEOF>
    bool Group(int32_t* channelDelta, VALUEOF valueOf) {
        const int32_t groupBefore = *channelDelta;
        int32_t symbols[kChannels];
        int32_t delta = groupBefore;
#pragma GCC unroll 4
        for (int c = 0; c < kChannels; c++) {
            delta = Follow(c, valueOf(c, Prediction(c, delta), &symbols[c]));
        }
        *channelDelta = delta;
        return Advance(symbols, groupBefore);
    }

    // The prediction of channel c's next byte, from the delta of the byte before.
    int32_t Prediction(int c, int32_t delta) const {
        int32_t sum = 8 * lastValue[c] + ahead[c] + lastWeight[c] * lastDelta[c] + weight[c][4] * delta;
        return (sum >> 3) & 0xFF;
    }

    // Takes channel c's new value; returns its delta, the next byte's T.
    int32_t Follow(int c, int32_t value) {
        int32_t delta = (int8_t)(uint8_t)(value - lastValue[c]);
        lastDelta[c] = delta;
        lastValue[c] = value;
        return delta;
    }

    // What the group's symbols and deltas leave in the lanes: the history, the
    // error sums and the bracket for the next group. Returns whether the group
    // ended a period.
    bool Advance(const int32_t* symbols, int32_t groupBefore) {
        // The history as this group's predictions saw it: D4 = D3, D3 = D2,
        // D2 = last - D1, D1 = last, with the last deltas before the group.
        far = _mm_castpd_si128(_mm_shuffle_pd(_mm_castsi128_pd(near), _mm_castsi128_pd(far), 1));
        near = _mm_sub_epi16(_mm_unpacklo_epi64(last, last), _mm_slli_si128(near, 8));
        last = FirstLanes<kChannels>(lastDelta);

        // The error sums of every weight: e = 8 * the symbol as a signed byte.
        __m128i errors = FirstLanes<kChannels>(symbols);
        errors = _mm_srai_epi16(_mm_slli_epi16(errors, 8), 5);
        errors = _mm_unpacklo_epi64(errors, errors);
        Accumulate(&nearBelow, &nearAbove, errors, near);
        Accumulate(&farBelow, &farAbove, errors, far);
        // The delta before each byte: the one before the group, then the
        // group's own last deltas one lane on (within the low half: a lane
        // past the channels is never read back).
        __m128i before = _mm_insert_epi16(_mm_slli_epi64(last, 16), groupBefore, 0);
        Accumulate(&channelBelow, &channelAbove, errors, before);
        LookAhead();
        return (++byteCount & 31) == 0;
    }

    static void Put(int16_t* lanes, int c, int32_t first, int32_t second) {
        lanes[c] = (int16_t)first;
        lanes[4 + c] = (int16_t)second;
    }
    static int32_t Sum(int16_t lane) { return (int32_t)(uint16_t)lane; }

    // The bracketed part of the next group's predictions, from the history now.
    void LookAhead() {
        __m128i products = _mm_add_epi16(_mm_mullo_epi16(near, nearWeights), _mm_mullo_epi16(far, farWeights));
        _mm_store_si128((__m128i*)ahead, _mm_add_epi16(products, _mm_srli_si128(products, 8)));
    }

    static __m128i Absolute(__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v)); }

    static void Accumulate(__m128i* below, __m128i* above, __m128i errors, __m128i values) {
        *below = _mm_add_epi16(*below, Absolute(_mm_sub_epi16(errors, values)));
        *above = _mm_add_epi16(*above, Absolute(_mm_add_epi16(errors, values)));
    }
};

#endif
