// Filters (see filter.h).
#include "tools/content/music/filter.h"

#include <cmath>

#include "tools/content/music/dsp_constants.h"

void SVF::Set(float cutoff, float resonance) {
    // The clamp keeps tan(pi * cutoff / rate) finite and well below its pole at Nyquist; writing
    // the tests as !(x > bound) also sends a NaN cutoff or resonance to the lower bound instead of
    // letting it through.
    const float highest = 0.45f * kSampleRate;
    if (!(cutoff > 10.0f)) cutoff = 10.0f;
    if (cutoff > highest) cutoff = highest;
    if (!(resonance > 0.0f)) resonance = 0.0f;
    if (resonance > 1.0f) resonance = 1.0f;
    float g = (float)std::tan(kPi * cutoff / kSampleRate);
    // m_K is 1/Q: resonance 0 gives 2 (Q 0.5), resonance 1 gives 0.04 (Q 25).
    m_K = 2.0f - 1.96f * resonance;
    m_A1 = 1.0f / (1.0f + g * (g + m_K));
    m_A2 = g * m_A1;
    m_A3 = g * m_A2;
}

float SVF::Process(float input) {
    float v3 = input - m_State2;
    float v1 = m_A1 * m_State1 + m_A2 * v3;
    float v2 = m_State2 + m_A2 * m_State1 + m_A3 * v3;
    m_State1 = 2.0f * v1 - m_State1;
    m_State2 = 2.0f * v2 - m_State2;
    switch (m_Mode) {
    case FILTERMODE::LOWPASS: return v2;
    case FILTERMODE::BANDPASS: return v1;
    case FILTERMODE::HIGHPASS: return input - m_K * v1 - v2;
    case FILTERMODE::NOTCH: return input - m_K * v1;
    }
    return v2;
}

void ONEPOLE::Set(float cutoff) {
    if (cutoff < 1.0f) cutoff = 1.0f;
    // The coefficient is 1 - e^(-2*pi*fc/fs); the 1 Hz floor keeps it above zero.
    m_Coefficient = 1.0f - (float)std::exp(-2.0 * kPi * cutoff / kSampleRate);
}
