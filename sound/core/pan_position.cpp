#include "core/pan_position.h"

namespace {
constexpr float kSpan = 20000.0f;
constexpr float kOffset = 10000.0f;
constexpr int32_t kLeftMost = -10000;
constexpr int32_t kRightMost = 10000;
}  // namespace

int32_t PanForX(float x, float extentMin, float extentMax) {
    const float t = (x - extentMin) / (extentMax - extentMin);
    const float v = t * kSpan - kOffset;
    if (v < -kOffset) return kLeftMost;
    if (v > kOffset) return kRightMost;
    // Only a NaN is left that compares with neither bound.
    if (v != v) return 0;
    return static_cast<int32_t>(v);
}
