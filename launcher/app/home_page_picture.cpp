#include "app/home_page_picture.h"

#include <cstdint>

#include "base/dpi_scale.h"
#include "resources/resource_ids.h"

namespace {

// The drawings, from the smallest, and the DPI each is drawn for.
struct Drawing {
    int bitmap;
    int dpi;
};
constexpr Drawing kDrawings[] = {
    {IDB_HOME_PAGE, 96},
    {IDB_HOME_PAGE_150, 144},
    {IDB_HOME_PAGE_200, 192},
};

constexpr int kWidth = 200;  // at 96 DPI
constexpr int kHeight = 40;

// numerator / denominator to the nearest integer; both positive.
std::int64_t Divide(std::int64_t numerator, std::int64_t denominator) {
    return (numerator + denominator / 2) / denominator;
}

}  // namespace

HomePagePictureChoice ChooseHomePagePicture(int dpi, int boxWidth, int boxHeight) {
    std::int64_t width = ScaleToDpi(kWidth, dpi);
    std::int64_t height = ScaleToDpi(kHeight, dpi);
    if (boxWidth > 0 && boxHeight > 0 && (width > boxWidth || height > boxHeight)) {
        // The side that overflows the more sets the scale.
        if (width * boxHeight >= height * boxWidth) {
            height = Divide(height * boxWidth, width);
            width = boxWidth;
        } else {
            width = Divide(width * boxHeight, height);
            height = boxHeight;
        }
    }
    if (width < 1) width = 1;
    if (height < 1) height = 1;
    const Drawing* source = &kDrawings[sizeof kDrawings / sizeof kDrawings[0] - 1];
    for (const Drawing& drawing : kDrawings) {
        if (ScaleToDpi(kWidth, drawing.dpi) >= width) {
            source = &drawing;
            break;
        }
    }
    return {source->bitmap, static_cast<int>(width), static_cast<int>(height)};
}
