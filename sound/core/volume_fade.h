#pragma once
// A volume that moves in a straight line from one value to another over a
// duration in milliseconds, measured from the fade's construction.
#include <cstdint>

#include "core/linear_ramp.h"

class VolumeFade {
  public:
    // Volumes in hundredths of a decibel; both are first clamped to the
    // range of a volume, -10000 (silent) to 0 (full).
    VolumeFade(int32_t from, int32_t to, uint32_t durationMs,
               MillisecondClock clock = SteadyMilliseconds);

    // The volume now; the target once the duration has passed (at once for
    // a duration of 0).
    int32_t Volume();
    // The target has been reached.
    bool Done() const { return ramp_.done; }

  private:
    int32_t from_;
    int32_t to_;
    LinearRamp ramp_;
};
