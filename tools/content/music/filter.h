// Filters of the synthesiser. SVF is a state-variable filter in the
// trapezoidal (zero-delay feedback) form: stable at every cutoff below Nyquist
// and every resonance short of self-oscillation, even when both move every
// sample, which a voice's filter envelope does. ONEPOLE smooths and tilts;
// DCBLOCKER removes the offset that drive and asymmetric waves leave.
#pragma once

enum class FILTERMODE { LOWPASS, BANDPASS, HIGHPASS, NOTCH };

class SVF {
public:
    // cutoff in hertz, clamped to 10 Hz .. 0.45 of the sample rate; resonance
    // 0 (none, Q 0.5) .. 1 (just short of self-oscillation, Q 25).
    void Set(float cutoff, float resonance);
    void SetMode(FILTERMODE mode) { m_Mode = mode; }
    float Process(float input);
    void Reset() { m_State1 = m_State2 = 0.0f; }

private:
    FILTERMODE m_Mode = FILTERMODE::LOWPASS;
    float m_A1 = 1.0f, m_A2 = 0.0f, m_A3 = 0.0f, m_K = 2.0f;
    float m_State1 = 0.0f, m_State2 = 0.0f;
};

class ONEPOLE {
public:
    // Lowpass with the given cutoff in hertz.
    void Set(float cutoff);
    float Lowpass(float input) { m_State += m_Coefficient * (input - m_State); return m_State; }
    float Highpass(float input) { return input - Lowpass(input); }

private:
    float m_Coefficient = 1.0f;
    float m_State = 0.0f;
};

class DCBLOCKER {
public:
    float Process(float input) {
        float output = input - m_Input + 0.9985f * m_Output;
        m_Input = input;
        m_Output = output;
        return output;
    }

private:
    float m_Input = 0.0f, m_Output = 0.0f;
};
