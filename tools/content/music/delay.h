// Stereo ping-pong delay: echoes alternate between the sides, each darker than
// the last (a lowpass in the feedback), as a tape echo would.
#pragma once

#include <vector>

class PINGPONGDELAY {
public:
    PINGPONGDELAY(float seconds, float feedback, float damping);
    // Adds the echoes of one stereo input frame to *left and *right.
    void Process(float inLeft, float inRight, float* left, float* right);

private:
    std::vector<float> m_Left, m_Right;
    int m_Position = 0;
    float m_Feedback;
    float m_DampingCoefficient;
    float m_StateLeft = 0.0f, m_StateRight = 0.0f;
};
