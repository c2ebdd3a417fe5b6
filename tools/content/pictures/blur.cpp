// Separable box blurs with running sums.
#include "tools/content/pictures/blur.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace paint {

namespace {
// One box pass of odd width over count values spaced stride apart; values past
// either end repeat the end value.
template <typename VALUE>
void BoxPass(VALUE* values, int count, int stride, int width, std::vector<VALUE>* scratch) {
    int half = width / 2;
    scratch->resize(count);
    auto get = [&](int i) { return values[(size_t)std::min(std::max(i, 0), count - 1) * stride]; };
    VALUE sum{};
    for (int i = -half; i <= half; ++i) sum = sum + get(i);
    float scale = 1.0f / width;
    for (int i = 0; i < count; ++i) {
        (*scratch)[i] = sum * scale;
        sum = sum + get(i + half + 1) + get(i - half) * -1.0f;
    }
    for (int i = 0; i < count; ++i) values[(size_t)i * stride] = (*scratch)[i];
}

template <typename VALUE>
void BlurPlane(VALUE* values, int width, int height, float deviation) {
    if (deviation <= 0 || width <= 0 || height <= 0) return;
    int boxes[3];
    BoxWidthsFor(deviation, boxes);
    std::vector<VALUE> scratch;
    for (int box : boxes) {
        if (box <= 1) continue;
        for (int y = 0; y < height; ++y) BoxPass(values + (size_t)y * width, width, 1, box, &scratch);
        for (int x = 0; x < width; ++x) BoxPass(values + x, height, width, box, &scratch);
    }
}
}  // namespace

void BoxWidthsFor(float deviation, int widths[3]) {
    // Widths w and w + 2 mixed so that the passes' variance, sum of (w^2 - 1)/12,
    // matches deviation^2.
    float ideal = std::sqrt(12.0f * deviation * deviation / 3.0f + 1.0f);
    int lower = (int)std::floor(ideal);
    if (lower % 2 == 0) --lower;
    if (lower < 1) lower = 1;
    float wide = (12.0f * deviation * deviation - 3.0f * lower * lower - 12.0f * lower - 9.0f) /
                 (-4.0f * lower - 4.0f);
    int narrowCount = std::min(3, std::max(0, (int)std::lround(wide)));
    for (int i = 0; i < 3; ++i) widths[i] = i < narrowCount ? lower : lower + 2;
    // Below a deviation of about 0.8 the mix rounds to no blur at all; one
    // pass of 3 (deviation 0.82) is nearer for anything from 0.41 up.
    if (widths[2] == 1 && deviation >= 0.41f) widths[2] = 3;
}

void Blur(CANVAS* canvas, float deviation) {
    BlurPlane(canvas->Pixels().data(), canvas->Width(), canvas->Height(), deviation);
}

void Blur(MASK* mask, float deviation) {
    BlurPlane(mask->Values().data(), mask->Width(), mask->Height(), deviation);
}

}  // namespace paint
