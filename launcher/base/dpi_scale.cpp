/*
 * Converts 96-DPI pixel figures to another DPI.
 */
#include "base/dpi_scale.h"

std::int64_t ScaleToDpi(std::int64_t pixels, int dpi) {
    if (dpi <= 0) dpi = kStandardDpi;
    std::int64_t scaled = pixels * dpi;
    std::int64_t half = kStandardDpi / 2;
    // At 144 DPI, 5 becomes 7.5, which rounds to 8; -5 rounds to -8.
    return scaled >= 0 ? (scaled + half) / kStandardDpi : -((-scaled + half) / kStandardDpi);
}
