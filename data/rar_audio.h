// The adaptive linear predictor of the compressor's multimedia mode: one per
// byte channel. Each coded symbol is the difference between the predicted byte
// and the real one; the predictor then adjusts its five weights every 32 bytes
// toward whichever one would have erred least. The decoder and the archive
// tool's encoder step the very same object, so they cannot disagree.
#pragma once

#include <cstdint>
#include <cstdlib>

struct AUDIOPREDICTOR {
    // Four 32-bit lanes, so that the error sums of the four deltas are taken
    // side by side.
    typedef int32_t LANES __attribute__((vector_size(16)));

    int32_t weight[5] = {};   // K1 to K5
    int32_t delta[4] = {};    // D1 to D4, the channel's recent deltas
    int32_t lastDelta = 0;
    // The error sums by weight: |e| (K changes nothing), then for D1 to D4 the
    // sums of |e - Dn| (Kn down) and |e + Dn| (Kn up), then |e - T| and |e + T|
    // for the channel delta T (K5).
    uint32_t errorSum = 0;
    LANES errorBelow = {};    // |e - D1| .. |e - D4|
    LANES errorAbove = {};    // |e + D1| .. |e + D4|
    uint32_t errorBelowT = 0, errorAboveT = 0;
    uint32_t byteCount = 0;
    int32_t lastValue = 0;    // not reduced to a byte

    // Steps the history and returns the prediction for the channel's next byte.
    // channelDelta is the last delta of whichever channel came before.
    int32_t Predict(int32_t channelDelta) {
        byteCount++;
        delta[3] = delta[2];
        delta[2] = delta[1];
        delta[1] = lastDelta - delta[0];
        delta[0] = lastDelta;
        int32_t sum = 8 * lastValue + weight[0] * delta[0] + weight[1] * delta[1] +
                      weight[2] * delta[2] + weight[3] * delta[3] + weight[4] * channelDelta;
        return (sum >> 3) & 0xFF;
    }

    // Applies symbol s against the prediction; returns the byte it stands for and
    // updates channelDelta, which links the channels.
    uint8_t Apply(int32_t prediction, uint32_t symbol, int32_t* channelDelta) {
        int32_t value = prediction - (int32_t)symbol;
        int32_t error = 8 * (int32_t)(int8_t)(uint8_t)symbol;
        AccumulateErrors(error, *channelDelta);
        lastDelta = *channelDelta = (int8_t)(uint8_t)(value - lastValue);
        lastValue = value;
        if ((byteCount & 31) == 0) AdaptWeights();
        return (uint8_t)value;
    }

    // The symbol that makes Apply produce byte (the encoder's side).
    static uint32_t SymbolFor(int32_t prediction, uint8_t byte) {
        return (uint32_t)(prediction - byte) & 0xFF;
    }

    // Moves the weight whose error sum is lowest one step toward it and starts
    // new sums; Apply calls it every 32 bytes.
    void AdaptWeights() {
        // The eleven sums in the order that breaks ties: the lowest index wins.
        uint32_t sums[11] = {errorSum};
        for (int i = 0; i < 4; i++) {
            sums[1 + 2 * i] = (uint32_t)errorBelow[i];
            sums[2 + 2 * i] = (uint32_t)errorAbove[i];
        }
        sums[9] = errorBelowT;
        sums[10] = errorAboveT;
        // Which sum wins is data, not a pattern a branch predictor could learn:
        // selects rather than jumps.
        int best = 0;
        uint32_t bestSum = sums[0];
        for (int i = 1; i < 11; i++) {
            bool lower = sums[i] < bestSum;
            best = lower ? i : best;
            bestSum = lower ? sums[i] : bestSum;
        }
        errorSum = errorBelowT = errorAboveT = 0;
        errorBelow = LANES{};
        errorAbove = LANES{};
        if (best == 0) return;
        int32_t& k = weight[(best - 1) / 2];
        if (best & 1) {
            if (k >= -16) k--;
        } else {
            if (k < 16) k++;
        }
    }

private:
    static LANES Absolute(LANES v) {
        LANES sign = v >> 31;
        return (v ^ sign) - sign;
    }

    void AccumulateErrors(int32_t error, int32_t channelDelta) {
        LANES deltas = {delta[0], delta[1], delta[2], delta[3]};
        LANES errors = {error, error, error, error};
        errorSum += (uint32_t)abs(error);
        errorBelow += Absolute(errors - deltas);
        errorAbove += Absolute(errors + deltas);
        errorBelowT += (uint32_t)abs(error - channelDelta);
        errorAboveT += (uint32_t)abs(error + channelDelta);
    }
};
