// Envelopes and LFOs. ADSR curves are exponential, as a capacitor charges: the
// attack aims past full level so that it reaches 1 in the attack time with a
// rounded top, decay settles on the sustain level, and release aims a little
// below zero so the voice reaches silence exactly at the release time instead
// of fading forever.
#pragma once

struct ADSRSHAPE {
    float attack = 0.005f;   // seconds from 0 to 1
    float decay = 0.1f;      // seconds until within 1% of sustain
    float sustain = 1.0f;    // level while held, 0..1
    float release = 0.1f;    // seconds from 1 to 0
};

class ADSR {
public:
    explicit ADSR(const ADSRSHAPE& shape = ADSRSHAPE());
    void GateOn();   // starts (or restarts from the current level) the attack
    void GateOff();  // starts the release from the current level
    float Next();
    float Level() const { return m_Level; }
    bool Finished() const { return m_Stage == STAGE::IDLE; }

private:
    enum class STAGE { IDLE, ATTACK, DECAY, RELEASE };
    ADSRSHAPE m_Shape;
    STAGE m_Stage = STAGE::IDLE;
    float m_Level = 0.0f;
    float m_AttackCoefficient, m_DecayCoefficient, m_ReleaseCoefficient;
};

enum class LFOWAVE { SINE, TRIANGLE };

class LFO {
public:
    LFO(float rate = 1.0f, double phase = 0.0, LFOWAVE wave = LFOWAVE::SINE)
        : m_Rate(rate), m_Phase(phase), m_Wave(wave) {}
    // The next value in -1..1.
    float Next();

private:
    float m_Rate;
    double m_Phase;
    LFOWAVE m_Wave;
};
