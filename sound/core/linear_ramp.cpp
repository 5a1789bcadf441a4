/*
 * Measures elapsed milliseconds on a wrapping clock and derives a ramp's value from them.
 */
#include "core/linear_ramp.h"

#include <chrono>

uint32_t SteadyMilliseconds() {
    using namespace std::chrono;
    return static_cast<uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

Stopwatch::Stopwatch(MillisecondClock clock) : clock_(clock), start_(clock()) {}

// Unsigned subtraction stays correct across a clock wrap.
uint32_t Stopwatch::Elapsed() const { return clock_() - start_; }

LinearRamp::LinearRamp(float rampDuration, float rampTarget, MillisecondClock clock)
    : stopwatch(clock), duration(rampDuration), target(rampTarget), done(false) {}

int32_t LinearRamp::Value() {
    if (target == 0.0f || duration == 0.0f) {
        done = true;
        return 0;
    }
    // With duration 1000 and target 50 there are 20 ms per unit, so 400 ms gives 20.
    float v = static_cast<float>(stopwatch.Elapsed()) / (duration / target);
    // Negated so that a NaN also ends the ramp at target.
    if (!(v < target)) {
        v = target;
        done = true;
    }
    return static_cast<int32_t>(v);
}
