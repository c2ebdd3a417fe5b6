// Numbers every part of the synthesiser shares: the sample rate of the piece and
// conversions between pitch, frequency and level.
#pragma once

#include <cmath>

constexpr int kSampleRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// MIDI note number (69 = A4 = 440 Hz, fractional for glides) to hertz.
inline double PitchToHz(double pitch) { return 440.0 * std::exp2((pitch - 69.0) / 12.0); }

inline float DbToGain(float db) { return std::pow(10.0f, db / 20.0f); }

inline int SecondsToSamples(double seconds) { return (int)std::lround(seconds * kSampleRate); }
