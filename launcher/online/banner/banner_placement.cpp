#include "online/banner/banner_placement.h"

BannerPlacement PlaceBanner(int dialogLeft, int dialogTop, int dialogRight, std::int32_t width,
                            std::int32_t height, const ScreenArea& workArea) {
    // 64-bit so that no picture size and no screen position can wrap. The
    // centring uses the picture's width, not the window's: its + 2 keeps
    // the picture itself centred while the edge adds one pixel on each side.
    std::int64_t offset = (static_cast<std::int64_t>(dialogRight) - dialogLeft - width + 2) / 2;
    if (offset < 0) offset = 0;
    BannerPlacement placement;
    bool fits = static_cast<std::int64_t>(width) + 2 <=
                    static_cast<std::int64_t>(workArea.right) - workArea.left &&
                static_cast<std::int64_t>(height) + 2 <=
                    static_cast<std::int64_t>(workArea.bottom) - workArea.top;
    placement.visible = width > 0 && height > 0 && fits;
    placement.x = static_cast<int>(dialogLeft + offset);
    placement.y = static_cast<int>(static_cast<std::int64_t>(dialogTop) - height - 6);
    // Hidden, the window keeps the picture's size, or none for a negative one.
    placement.width = placement.visible ? width + 2 : (width > 0 ? width : 0);
    placement.height = placement.visible ? height + 2 : (height > 0 ? height : 0);
    return placement;
}
