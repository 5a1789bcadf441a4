#pragma once
// Where the banner window stands: above the main dialog, its lower edge 4
// pixels above the dialog's top edge, centred by the picture's width. The
// window is the picture plus a one-pixel static edge on each side.
#include <cstdint>

struct BannerPlacement {
    int x, y;
    int width, height;
    bool visible;
};

// dialog*: the main dialog's window rectangle in screen coordinates;
// width, height: the picture's size as its GIF header gives it. A picture
// with a size of 0 or less keeps the window hidden.
BannerPlacement PlaceBanner(int dialogLeft, int dialogTop, int dialogRight, std::int32_t width,
                            std::int32_t height);
