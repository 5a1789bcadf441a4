#pragma once
// The launcher's figures in pixels (the banner's size and gap, the home-page
// picture) are given for a screen of 96 DPI, where Windows draws at 100 %.
// On a screen of another DPI each such figure is scaled by dpi / 96, to the
// nearest pixel, halves away from zero: at 96 DPI every figure stays exact.
#include <cstdint>

constexpr int kStandardDpi = 96;

// pixels at 96 DPI, as many at dpi (a dpi of 0 or less counts as 96).
std::int64_t ScaleToDpi(std::int64_t pixels, int dpi);
