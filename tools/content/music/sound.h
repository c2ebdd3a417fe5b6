// A rendered sound: one note, drum hit or effect, in stereo, starting at its
// note's start, or preroll frames before it for sounds that lead into their
// moment (a riser, a reversed cymbal, an incoming whistle). Voices fill it; the
// mixer places it on the timeline.
#pragma once

#include <cmath>
#include <vector>

struct SOUND {
    std::vector<float> left, right;
    size_t preroll = 0;

    void Resize(size_t frames) {
        preroll = 0;
        left.assign(frames, 0.0f);
        right.assign(frames, 0.0f);
    }
    size_t Frames() const { return left.size(); }
    // Copies the left side to the right: for voices that are mono.
    void MonoToStereo() { right = left; }
};

// A smooth saturation: tanh within 1%, from a rational form that costs a
// division instead of exponentials.
inline float SoftClip(float x) {
    if (x > 3.0f) return 1.0f;
    if (x < -3.0f) return -1.0f;
    float square = x * x;
    return x * (27.0f + square) / (27.0f + 9.0f * square);
}
