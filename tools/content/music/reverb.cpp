// Stereo reverb (see reverb.h).
#include "tools/content/music/reverb.h"

#include <cmath>

#include "tools/content/music/dsp_constants.h"

namespace {
// Line lengths in samples at size 1: mutually prime, spread between 34 and
// 90 milliseconds, so their echoes never pile up on one beat.
const int kLineLengths[8] = {1499, 1657, 1877, 2053, 2311, 2549, 2801, 3967};
// Diffuser lengths in samples are used as given: unlike the lines they ignore settings.size, and
// Diffuse runs them in this order.
const int kDiffuserLengths[4] = {142, 379, 107, 277};
constexpr float kDiffusion = 0.6f;
}  // namespace

REVERB::REVERB(const REVERBSETTINGS& settings) {
    for (int i = 0; i < kLines; ++i) {
        int length = (int)(kLineLengths[i] * settings.size);
        // The floor of 16 keeps a line from coming out empty at a small size: 1499 × 0.005
        // truncates to 7, which becomes 16.
        if (length < 16) length = 16;
        m_Lines[i].samples.assign(length, 0.0f);
        // Gain for a 60 dB fall over decaySeconds through this line's length.
        m_Lines[i].gain = (float)std::pow(10.0, -3.0 * length / (settings.decaySeconds * kSampleRate));
    }
    for (int i = 0; i < 4; ++i) m_Diffusers[i].samples.assign(kDiffuserLengths[i], 0.0f);
    int preDelay = (int)(settings.preDelay * kSampleRate);
    // At least one slot, because Process reads a slot before overwriting it; with one slot the mid
    // signal comes out one frame later.
    m_PreDelay.assign(preDelay < 1 ? 1 : preDelay, 0.0f);
    // One-pole lowpass coefficient 1 − e^(−2π·fc/fs); a damping of zero gives 0, which holds every
    // lowpassState at zero and leaves the wet output silent.
    m_DampingCoefficient = 1.0f - (float)std::exp(-2.0 * kPi * settings.damping / kSampleRate);
}

float REVERB::Diffuse(float input) {
    float value = input;
    for (ALLPASS& allpass : m_Diffusers) {
        // The slot still holds what was written one buffer length ago, so it is read before being
        // overwritten.
        float delayed = allpass.samples[allpass.position];
        float written = value + kDiffusion * delayed;
        allpass.samples[allpass.position] = written;
        value = delayed - kDiffusion * written;
        if (++allpass.position == (int)allpass.samples.size()) allpass.position = 0;
    }
    return value;
}

void REVERB::Process(float inLeft, float inRight, float* left, float* right) {
    // Only the mono mid goes through pre-delay and diffusion; the side part is fed straight into
    // the lines, its sign set by each line's parity.
    float delayed = m_PreDelay[m_PreDelayPosition];
    m_PreDelay[m_PreDelayPosition] = 0.5f * (inLeft + inRight);
    if (++m_PreDelayPosition == (int)m_PreDelay.size()) m_PreDelayPosition = 0;
    float input = Diffuse(delayed);
    float side = 0.5f * (inLeft - inRight);

    float outputs[kLines];
    float sum = 0.0f;
    // All eight outputs are read and damped before any line is written, since every line's
    // feedback needs their sum.
    for (int i = 0; i < kLines; ++i) {
        LINE& line = m_Lines[i];
        float value = line.samples[line.position] * line.gain;
        line.lowpassState += m_DampingCoefficient * (value - line.lowpassState);
        outputs[i] = line.lowpassState;
        sum += outputs[i];
    }
    // Householder feedback: each line gets its own output minus 2/N of the sum.
    const float mix = 2.0f / kLines * sum;
    float wetLeft = 0.0f, wetRight = 0.0f;
    for (int i = 0; i < kLines; ++i) {
        LINE& line = m_Lines[i];
        float feed = (i & 1) ? input - side : input + side;
        line.samples[line.position] = outputs[i] - mix + feed;
        if (++line.position == (int)line.samples.size()) line.position = 0;
        wetLeft += (i & 2) ? -outputs[i] : outputs[i];
        wetRight += (i & 4) ? -outputs[i] : outputs[i];
    }
    *left += 0.3f * wetLeft;
    *right += 0.3f * wetRight;
}
