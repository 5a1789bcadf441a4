// cm.gif comes from the network: any bytes must give either no size or a
// size that places the banner inside sane bounds, never a visible window of
// no size, one left of the dialog or one larger than the work area.
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "base/dpi_scale.h"
#include "online/banner/banner_placement.h"
#include "online/banner/gif_header.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    GifSize gif{7, 9};
    if (!ReadGifHeader(data, size, gif)) {
        if (gif.width != 7 || gif.height != 9) std::abort();
        return 0;
    }
    if (size < 3 || gif.width < -32768 || gif.width > 32767 || gif.height < -32768 ||
        gif.height > 32767)
        std::abort();
    // A dialog of 640 x 480 at (100, 300) and at the far corner of a large
    // desktop, on a monitor whose work area is 1920 x 1040, at 100, 150 and 200 %.
    const ScreenArea workArea = {0, 0, 1920, 1040};
    for (int dpi : {96, 144, 192}) {
        std::int64_t width = ScaleToDpi(gif.width, dpi), height = ScaleToDpi(gif.height, dpi);
        for (int left : {100, -32000, 32000}) {
            BannerPlacement p =
                PlaceBanner(left, 300, left + 640, gif.width, gif.height, workArea, dpi);
            bool fits = width + 2 <= 1920 && height + 2 <= 1040;
            if (p.visible != (gif.width > 0 && gif.height > 0 && fits)) std::abort();
            if (p.visible && (p.width != width + 2 || p.height != height + 2)) std::abort();
            if (p.width < 0 || p.height < 0 || p.x < left) std::abort();
        }
    }
    return 0;
}
