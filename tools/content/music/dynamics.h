// The master's dynamics: a gentle bus compressor that glues the mix, then a
// look-ahead peak limiter that holds every sample under its ceiling, so the
// piece never clips however loud the explosions are.
#pragma once

#include <deque>
#include <vector>

struct COMPRESSORSETTINGS {
    float thresholdDb = -14.0f;
    float ratio = 2.0f;
    float attack = 0.015f;    // seconds
    float release = 0.25f;    // seconds
    float makeupDb = 2.0f;
};

class COMPRESSOR {
public:
    explicit COMPRESSOR(const COMPRESSORSETTINGS& settings);
    // Compresses one stereo frame in place, both sides by the same gain.
    void Process(float* left, float* right);

private:
    COMPRESSORSETTINGS m_Settings;
    float m_AttackCoefficient, m_ReleaseCoefficient;
    float m_Envelope = 0.0f;   // smoothed level, squared
    float m_Makeup;
};

class LIMITER {
public:
    // ceiling: the largest absolute sample value let through; lookahead and
    // release in seconds.
    LIMITER(float ceiling, float lookahead, float release);
    // Takes one stereo frame and gives back the frame delayed by the
    // look-ahead, limited; the first frames out are silence.
    void Process(float inLeft, float inRight, float* left, float* right);
    // Latency in frames.
    int Delay() const { return m_Length; }

private:
    float m_Ceiling;
    int m_Length;
    float m_ReleaseCoefficient;
    std::vector<float> m_DelayedLeft, m_DelayedRight, m_Window;
    int m_Position = 0;
    // (frame, required gain) of the window's frames with rising gains, so the
    // front is the window's minimum.
    std::deque<std::pair<long, float>> m_Minimum;
    long m_Count = 0;
    double m_WindowSum;
    float m_Gain = 1.0f;
};
