#pragma once
// Where the banner window stands: above the main dialog, its lower edge 4
// pixels above the dialog's top edge, centred by the picture's width. The
// window is the picture plus a one-pixel static edge on each side. These are
// the figures at 96 DPI; at another DPI the picture (which the browser
// zooms by the same factor), the gap and the centring's 2 pixels are scaled
// (base/dpi_scale.h), while the edge stays one pixel, as Windows draws it.
#include <cstdint>

struct BannerPlacement {
    int x, y;
    int width, height;
    bool visible;
};

// A rectangle in screen coordinates.
struct ScreenArea {
    int left, top, right, bottom;
};

// dialog*: the main dialog's window rectangle in screen coordinates;
// width, height: the picture's size as its GIF header gives it; workArea: the
// work area of the monitor that holds the main dialog; dpi: the main
// dialog's. A picture with a size of 0 or less keeps the window hidden, and
// so does a window larger than the work area in either direction: a
// picture's header alone must not cover the player's screen.
BannerPlacement PlaceBanner(int dialogLeft, int dialogTop, int dialogRight, std::int32_t width,
                            std::int32_t height, const ScreenArea& workArea, int dpi);
