// Stereo ping-pong delay (see delay.h).
#include "tools/content/music/delay.h"

#include <cmath>

#include "tools/content/music/dsp_constants.h"

PINGPONGDELAY::PINGPONGDELAY(float seconds, float feedback, float damping)
    : m_Feedback(feedback) {
    // The delay length in samples is truncated and never less than one; for example, 0.25 s gives
    // 11025 frames at 44100 Hz.
    int length = (int)(seconds * kSampleRate);
    if (length < 1) length = 1;
    m_Left.assign(length, 0.0f);
    m_Right.assign(length, 0.0f);
    // One-pole lowpass coefficient for a cutoff of damping hertz, 1 - exp(-2πf/fs), so a lower
    // damping darkens each repeat more.
    m_DampingCoefficient = 1.0f - (float)std::exp(-2.0 * kPi * damping / kSampleRate);
}

void PINGPONGDELAY::Process(float inLeft, float inRight, float* left, float* right) {
    float echoLeft = m_Left[m_Position];
    float echoRight = m_Right[m_Position];
    // The echoes are lowpassed before they are fed back, so each pass loses more treble.
    m_StateLeft += m_DampingCoefficient * (echoLeft - m_StateLeft);
    m_StateRight += m_DampingCoefficient * (echoRight - m_StateRight);
    // The input enters on the left only; each echo crosses to the other side.
    m_Left[m_Position] = 0.5f * (inLeft + inRight) + m_Feedback * m_StateRight;
    // The right line holds only the fed-back left echo, so repeats alternate left, right, left.
    m_Right[m_Position] = m_Feedback * m_StateLeft;
    // Each slot is read before it is overwritten, so the echo comes exactly length frames after
    // its input.
    if (++m_Position == (int)m_Left.size()) m_Position = 0;
    *left += echoLeft;
    *right += echoRight;
}
