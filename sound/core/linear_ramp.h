#pragma once
// A value that rises linearly from 0 to a target over a duration in
// milliseconds, measured from its construction, and then stays at the target.
#include <cstdint>

// A millisecond clock; it may wrap round.
typedef uint32_t (*MillisecondClock)();

// The process's steady clock in milliseconds.
uint32_t SteadyMilliseconds();

class Stopwatch {
  public:
    explicit Stopwatch(MillisecondClock clock);
    // Milliseconds since construction.
    uint32_t Elapsed() const;

  private:
    MillisecondClock clock_;
    uint32_t start_;
};

class LinearRamp {
  public:
    LinearRamp(float rampDuration, float rampTarget, MillisecondClock clock = SteadyMilliseconds);

    // The current value, truncated toward zero; sets done once it has
    // reached the target (at once when target or duration is 0).
    int32_t Value();

    Stopwatch stopwatch;
    float duration;
    float target;
    bool done;
};
