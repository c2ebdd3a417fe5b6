// Envelopes and LFOs (see envelope.h).
#include "tools/content/music/envelope.h"

#include <cmath>

#include "tools/content/music/dsp_constants.h"
#include "tools/content/music/oscillator.h"

namespace {
// How far past its end each curve aims, as a fraction of the step: a larger
// value gives a straighter curve.
constexpr float kAttackOvershoot = 0.3f;
constexpr float kReleaseUndershoot = 0.01f;
constexpr float kDecaySettle = 0.01f;

// Per-sample coefficient of an exponential that covers a step in seconds when
// it aims past its end by overshoot (of the step).
float Coefficient(float seconds, float overshoot) {
    float samples = seconds * kSampleRate;
    if (samples < 1.0f) return 1.0f;
    return 1.0f - std::exp(-std::log((1.0f + overshoot) / overshoot) / samples);
}
}  // namespace

ADSR::ADSR(const ADSRSHAPE& shape) : m_Shape(shape) {
    m_AttackCoefficient = Coefficient(shape.attack, kAttackOvershoot);
    m_DecayCoefficient = 1.0f - std::exp(std::log(kDecaySettle) / std::fmax(1.0f, shape.decay * kSampleRate));
    m_ReleaseCoefficient = Coefficient(shape.release, kReleaseUndershoot);
}

void ADSR::GateOn() { m_Stage = STAGE::ATTACK; }

void ADSR::GateOff() {
    if (m_Stage != STAGE::IDLE) m_Stage = STAGE::RELEASE;
}

float ADSR::Next() {
    switch (m_Stage) {
    case STAGE::IDLE:
        m_Level = 0.0f;
        break;
    case STAGE::ATTACK:
        m_Level += m_AttackCoefficient * (1.0f + kAttackOvershoot - m_Level);
        if (m_Level >= 1.0f) {
            m_Level = 1.0f;
            m_Stage = STAGE::DECAY;
        }
        break;
    case STAGE::DECAY:
        m_Level += m_DecayCoefficient * (m_Shape.sustain - m_Level);
        break;
    case STAGE::RELEASE:
        // Aims below zero by a fixed share of full level, so a release that
        // starts lower also ends sooner.
        m_Level += m_ReleaseCoefficient * (-kReleaseUndershoot - m_Level);
        if (m_Level <= 0.0f) {
            m_Level = 0.0f;
            m_Stage = STAGE::IDLE;
        }
        break;
    }
    return m_Level;
}

float LFO::Next() {
    float value = m_Wave == LFOWAVE::SINE ? SineOfPhase(m_Phase)
                                          : (float)(1.0 - 4.0 * std::fabs(m_Phase - 0.5));
    m_Phase += (double)m_Rate / kSampleRate;
    if (m_Phase >= 1.0) m_Phase -= 1.0;
    return value;
}
