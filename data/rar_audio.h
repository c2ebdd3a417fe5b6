// The adaptive linear predictor of the compressor's multimedia mode: one per
// byte channel. Each coded symbol is the difference between the predicted byte
// and the real one; the predictor then adjusts its five weights every 32 bytes
// toward whichever one would have erred least. The decoder and the archive
// tool's encoder step the very same object, so they cannot disagree.
#pragma once

#include <cstdint>
#include <cstdlib>

struct AUDIOPREDICTOR {
    int32_t weight[5] = {};   // K1 to K5
    int32_t delta[4] = {};    // D1 to D4, the channel's recent deltas
    int32_t lastDelta = 0;
    uint32_t errorSum[11] = {};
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

private:
    void AccumulateErrors(int32_t error, int32_t channelDelta) {
        errorSum[0] += abs(error);
        for (int i = 0; i < 4; i++) {
            errorSum[1 + 2 * i] += abs(error - delta[i]);
            errorSum[2 + 2 * i] += abs(error + delta[i]);
        }
        errorSum[9] += abs(error - channelDelta);
        errorSum[10] += abs(error + channelDelta);
    }

    void AdaptWeights() {
        int best = 0;
        for (int i = 1; i < 11; i++)
            if (errorSum[i] < errorSum[best]) best = i;
        for (uint32_t& sum : errorSum) sum = 0;
        if (best == 0) return;
        int32_t& k = weight[(best - 1) / 2];
        if (best & 1) {
            if (k >= -16) k--;
        } else {
            if (k < 16) k++;
        }
    }
};
