#include "online/banner/banner_placement.h"

#include "base/dpi_scale.h"

BannerPlacement PlaceBanner(int dialogLeft, int dialogTop, int dialogRight, std::int32_t width,
                            std::int32_t height, const ScreenArea& workArea, int dpi) {
    // 64-bit so that no picture size and no screen position can wrap. The
    // centring uses the picture's width, not the window's, and adds 2 pixels.
    std::int64_t pictureWidth = ScaleToDpi(width, dpi);
    std::int64_t pictureHeight = ScaleToDpi(height, dpi);
    constexpr std::int64_t kEdges = 2;  // one pixel on each side
    std::int64_t offset =
        (static_cast<std::int64_t>(dialogRight) - dialogLeft - pictureWidth + ScaleToDpi(2, dpi)) /
        2;
    if (offset < 0) offset = 0;
    BannerPlacement placement;
    bool fits =
        pictureWidth + kEdges <= static_cast<std::int64_t>(workArea.right) - workArea.left &&
        pictureHeight + kEdges <= static_cast<std::int64_t>(workArea.bottom) - workArea.top;
    placement.visible = width > 0 && height > 0 && fits;
    placement.x = static_cast<int>(dialogLeft + offset);
    // At 96 DPI: top - height - 6, a gap of 4 pixels under the window's edges.
    placement.y = static_cast<int>(dialogTop - ScaleToDpi(4, dpi) - kEdges - pictureHeight);
    // Hidden, the window keeps the picture's size, or none for a negative one.
    placement.width = static_cast<int>(placement.visible ? pictureWidth + kEdges
                                                         : (pictureWidth > 0 ? pictureWidth : 0));
    placement.height = static_cast<int>(
        placement.visible ? pictureHeight + kEdges : (pictureHeight > 0 ? pictureHeight : 0));
    return placement;
}
