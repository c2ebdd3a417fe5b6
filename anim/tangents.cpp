// The Kochanek-Bartels tangents of the float and position tracks, one value
// component at a time.
#include <cmath>

#include "anim/spline.h"

namespace {

// The differences and frame intervals around one key.
struct NEIGHBOURHOOD {
    float deltaLeft, deltaRight;
    float left, right, whole;
};

// Both tangents of a key from its neighbourhood. Keys that share a frame make a
// zero interval; they are weighted as evenly spaced rather than divided by zero.
void ApplyGeneralRule(SPLINEKNOT* key, const NEIGHBOURHOOD& near) {
    const float c = std::fabs(key->continuity);
    const float rL = near.whole != 0 ? near.left / near.whole : 0.5f;
    const float rR = near.whole != 0 ? near.right / near.whole : 0.5f;
    const float T = key->tension, C = key->continuity, B = key->bias;
    key->incoming = (1 - T) *
                    ((1 - C) * (1 + B) * near.deltaLeft + (1 + C) * (1 - B) * near.deltaRight) *
                    ((1 - c) * (rL - 0.5f) + 0.5f);
    key->outgoing = (1 - T) *
                    ((1 + C) * (1 + B) * near.deltaLeft + (1 - C) * (1 - B) * near.deltaRight) *
                    ((1 - c) * (rR - 0.5f) + 0.5f);
}

void TwoKeyTangents(SPLINEKNOT* k) {
    const float delta = k[1].value - k[0].value;
    k[0].incoming = 0;
    k[0].outgoing = delta * (1 - k[0].tension);
    k[1].incoming = delta * (1 - k[1].tension);
    k[1].outgoing = 0;
}

void InnerTangents(SPLINEKNOT* k, uint16_t count) {
    for (uint16_t i = 1; i + 1 < count; ++i) {
        ApplyGeneralRule(&k[i], {k[i].value - k[i - 1].value, k[i + 1].value - k[i].value,
                                 k[i].frame - k[i - 1].frame, k[i + 1].frame - k[i].frame,
                                 k[i + 1].frame - k[i - 1].frame});
    }
}

// A looping track: the last key is followed by key 1 one loop later, and the
// first key is preceded by key n - 2 one loop earlier.
void LoopingEndTangents(SPLINEKNOT* k, uint16_t count, float last) {
    SPLINEKNOT& first = k[0];
    SPLINEKNOT& end = k[count - 1];
    const SPLINEKNOT& before = k[count - 2];
    const float whole = last + k[1].frame - before.frame;
    ApplyGeneralRule(&first, {first.value - before.value, k[1].value - first.value,
                              first.frame + last - before.frame, k[1].frame - first.frame,
                              whole});
    ApplyGeneralRule(&end, {end.value - before.value, k[1].value - end.value,
                            end.frame - before.frame, last + k[1].frame - end.frame, whole});
}

void OpenEndTangents(SPLINEKNOT* k, uint16_t count) {
    SPLINEKNOT& end = k[count - 1];
    const SPLINEKNOT& before = k[count - 2];
    end.incoming = (1.5f * (end.value - before.value) - 0.5f * before.outgoing) * (1 - end.tension);
    end.outgoing = 0;
    k[0].incoming = 0;
    k[0].outgoing = (1.5f * (k[1].value - k[0].value) - 0.5f * k[1].incoming) * (1 - k[0].tension);
}

}  // namespace

void ComputeTangents(SPLINEKNOT* knots, uint16_t count, bool looping, float lastFrame) {
    if (count < 2) return;
    if (count == 2) {
        TwoKeyTangents(knots);
        return;
    }
    InnerTangents(knots, count);
    if (looping)
        LoopingEndTangents(knots, count, lastFrame);
    else
        OpenEndTangents(knots, count);
}
