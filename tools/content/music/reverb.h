// Stereo reverb: a feedback delay network of eight lines mixed by a Householder
// matrix (energy-preserving, so the decay is set by the line gains alone), fed
// through a pre-delay and four diffusing allpasses, with a lowpass in each line
// so high frequencies die first as in a real hall. Left and right read the
// lines with different signs, which decorrelates them into a wide image.
#pragma once

#include <vector>

struct REVERBSETTINGS {
    float decaySeconds = 2.5f;   // time to fall by 60 dB at middle frequencies
    float damping = 6000.0f;     // hertz where the lines start losing highs
    float preDelay = 0.02f;      // seconds
    float size = 1.0f;           // scales the line lengths
};

class REVERB {
public:
    explicit REVERB(const REVERBSETTINGS& settings);
    // Adds the wet signal of one stereo input frame to *left and *right.
    void Process(float inLeft, float inRight, float* left, float* right);

private:
    struct LINE {
        std::vector<float> samples;
        int position = 0;
        float gain = 0.0f;
        float lowpassState = 0.0f;
    };
    struct ALLPASS {
        std::vector<float> samples;
        int position = 0;
    };
    static constexpr int kLines = 8;
    LINE m_Lines[kLines];
    ALLPASS m_Diffusers[4];
    std::vector<float> m_PreDelay;
    int m_PreDelayPosition = 0;
    float m_DampingCoefficient;

    float Diffuse(float input);
};
