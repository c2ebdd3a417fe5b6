// Band-limited oscillators (see oscillator.h): the sine table and the pulse
// width setting; the per-sample work is inline in the header.
#include "tools/content/music/oscillator.h"

namespace {
float g_SineTable[kSineTableSize + 1];

// Fills the table before main; nothing plays sound before then.
const bool g_SineTableFilled = [] {
    for (int i = 0; i <= kSineTableSize; ++i) g_SineTable[i] = (float)std::sin(2.0 * kPi * i / kSineTableSize);
    return true;
}();
}  // namespace

const float* const kSineTable = g_SineTable;

void OSCILLATOR::SetPulseWidth(float width) {
    m_PulseWidth = width < 0.02f ? 0.02f : width > 0.98f ? 0.98f : width;
}
