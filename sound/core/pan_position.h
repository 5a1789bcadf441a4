#pragma once
// Placing a sound between the speakers from its horizontal position.
#include <cstdint>

// The range of x that spans the pan from left to right at first: library-wide
// (core/sound_context.h), set again by every sound's construction.
constexpr float kDefaultPanExtentMin = -320.0f;
constexpr float kDefaultPanExtentMax = 320.0f;

// The pan, -10000 (left) to 10000 (right), for x over the extent; the extent's
// ends and everything beyond them give the outermost pans, a NaN the centre.
int32_t PanForX(float x, float extentMin, float extentMax);
