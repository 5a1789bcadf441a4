/*
 * Moves a volume, with both ends clamped to -10000..0, along a LinearRamp that climbs from 0 to
 * their distance. The travelled amount is added to or subtracted from the start, and the exact
 * target is returned once the ramp is done.
 */
#include "core/volume_fade.h"

#include <algorithm>
#include <cstdlib>

namespace {
constexpr int32_t kSilent = -10000;
constexpr int32_t kFull = 0;

int32_t Clamped(int32_t volume) { return std::clamp(volume, kSilent, kFull); }
}  // namespace

// The ramp rises from 0 to the distance between the two volumes.
VolumeFade::VolumeFade(int32_t from, int32_t to, uint32_t durationMs, MillisecondClock clock)
    : from_(Clamped(from)),
      to_(Clamped(to)),
      ramp_(static_cast<float>(durationMs), static_cast<float>(std::abs(to_ - from_)), clock) {}

int32_t VolumeFade::Volume() {
    const int32_t travelled = ramp_.Value();
    if (ramp_.done) return to_;
    return to_ > from_ ? from_ + travelled : from_ - travelled;
}
