// Bus compressor and look-ahead limiter (see dynamics.h).
#include "tools/content/music/dynamics.h"

#include <cmath>

#include "tools/content/music/dsp_constants.h"

namespace {
float SmoothingCoefficient(float seconds) {
    return 1.0f - (float)std::exp(-1.0 / (std::fmax(seconds, 1e-4f) * kSampleRate));
}
}  // namespace

COMPRESSOR::COMPRESSOR(const COMPRESSORSETTINGS& settings)
    : m_Settings(settings),
      m_AttackCoefficient(SmoothingCoefficient(settings.attack)),
      m_ReleaseCoefficient(SmoothingCoefficient(settings.release)),
      m_Makeup(DbToGain(settings.makeupDb)) {}

void COMPRESSOR::Process(float* left, float* right) {
    float power = 0.5f * (*left * *left + *right * *right);
    float coefficient = power > m_Envelope ? m_AttackCoefficient : m_ReleaseCoefficient;
    m_Envelope += coefficient * (power - m_Envelope);
    float levelDb = 10.0f * std::log10(m_Envelope + 1e-12f);
    float over = levelDb - m_Settings.thresholdDb;
    float gain = m_Makeup;
    if (over > 0.0f) gain *= DbToGain(-over * (1.0f - 1.0f / m_Settings.ratio));
    *left *= gain;
    *right *= gain;
}

LIMITER::LIMITER(float ceiling, float lookahead, float release)
    : m_Ceiling(ceiling),
      m_Length((int)std::fmax(1.0f, lookahead * kSampleRate)),
      m_ReleaseCoefficient(SmoothingCoefficient(release)),
      m_DelayedLeft(m_Length, 0.0f),
      m_DelayedRight(m_Length, 0.0f),
      m_Window(m_Length, 1.0f),
      m_WindowSum(m_Length) {}

void LIMITER::Process(float inLeft, float inRight, float* left, float* right) {
    // The gain this frame needs, and the least of it over the look-ahead.
    float peak = std::fmax(std::fabs(inLeft), std::fabs(inRight));
    float required = peak > m_Ceiling ? m_Ceiling / peak : 1.0f;
    while (!m_Minimum.empty() && m_Minimum.back().second >= required) m_Minimum.pop_back();
    m_Minimum.emplace_back(m_Count, required);
    while (m_Minimum.front().first < m_Count - m_Length) m_Minimum.pop_front();
    float held = m_Minimum.front().second;

    // The minimum spans the look-ahead plus the current frame, and a moving
    // average of it over the look-ahead ramps down smoothly yet is never above
    // the gain of the frame leaving the delay line (look-ahead frames old).
    m_WindowSum += (double)held - (double)m_Window[m_Position];
    m_Window[m_Position] = held;
    float target = std::fmin(1.0f, (float)(m_WindowSum / m_Length));
    m_Gain = target < m_Gain ? target : m_Gain + m_ReleaseCoefficient * (target - m_Gain);

    float outLeft = m_DelayedLeft[m_Position];
    float outRight = m_DelayedRight[m_Position];
    m_DelayedLeft[m_Position] = inLeft;
    m_DelayedRight[m_Position] = inRight;
    if (++m_Position == m_Length) m_Position = 0;
    ++m_Count;

    // Rounding in the running sum may leave a hair over the ceiling.
    *left = std::fmax(-m_Ceiling, std::fmin(m_Ceiling, outLeft * m_Gain));
    *right = std::fmax(-m_Ceiling, std::fmin(m_Ceiling, outRight * m_Gain));
}
