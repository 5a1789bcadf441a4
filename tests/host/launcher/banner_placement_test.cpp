#include "online/banner/banner_placement.h"

#include <gtest/gtest.h>

namespace {

TEST(BannerPlacement, CentredAboveTheDialogOrHidden) {
    struct Case {
        const char* name;
        int left, top, right;
        std::int32_t width, height;
        BannerPlacement expected;
    } cases[] = {
        // (640 - 468 + 2) / 2 = 87; 300 - 60 - 6 = 234.
        {"468 x 60 over 640 pixels", 100, 300, 740, 468, 60, {187, 234, 470, 62, true}},
        {"odd remainder truncates", 0, 100, 101, 10, 10, {46, 84, 12, 12, true}},
        {"wider than the dialog", 100, 300, 740, 800, 60, {100, 234, 802, 62, true}},
        {"negative screen position", -500, -20, 140, 468, 60, {-413, -86, 470, 62, true}},
        {"zero width", 100, 300, 740, 0, 60, {421, 234, 0, 60, false}},
        {"zero height", 100, 300, 740, 468, 0, {187, 294, 468, 0, false}},
        {"negative width", 100, 300, 740, -1, 60, {421, 234, 0, 60, false}},
        {"negative height", 100, 300, 740, 468, -32768, {187, 33062, 468, 0, false}},
        // The work area below is 1024 x 728 (a task bar of 40 pixels).
        {"as wide as the work area", 100, 300, 740, 1022, 60, {100, 234, 1024, 62, true}},
        {"wider than the work area", 100, 300, 740, 1023, 60, {100, 234, 1023, 60, false}},
        {"as high as the work area", 100, 800, 740, 468, 726, {187, 68, 470, 728, true}},
        {"higher than the work area", 100, 800, 740, 468, 727, {187, 67, 468, 727, false}},
        {"header of 32767 x 32767",
         100,
         300,
         740,
         32767,
         32767,
         {100, -32473, 32767, 32767, false}},
    };
    const ScreenArea workArea = {0, 0, 1024, 728};
    for (const Case& c : cases) {
        BannerPlacement p = PlaceBanner(c.left, c.top, c.right, c.width, c.height, workArea, 96);
        EXPECT_EQ(p.x, c.expected.x) << c.name;
        EXPECT_EQ(p.y, c.expected.y) << c.name;
        EXPECT_EQ(p.width, c.expected.width) << c.name;
        EXPECT_EQ(p.height, c.expected.height) << c.name;
        EXPECT_EQ(p.visible, c.expected.visible) << c.name;
    }
    // A second monitor's work area lies away from the origin; its size counts.
    const ScreenArea second = {1920, -200, 2944, 528};
    EXPECT_TRUE(PlaceBanner(2000, 300, 2640, 1022, 726, second, 96).visible);
    EXPECT_FALSE(PlaceBanner(2000, 300, 2640, 1023, 60, second, 96).visible);
}

// On a screen of another DPI the picture, the gap and the centring's 2 pixels
// scale with the dialog; the edge stays one pixel on each side.
TEST(BannerPlacement, ScaledWithTheDialogsDpi) {
    struct Case {
        const char* name;
        int dpi;
        int left, top, right;
        std::int32_t width, height;
        BannerPlacement expected;
    } cases[] = {
        // 468 x 60 is zoomed to 702 x 90; (960 - 702 + 3) / 2 = 130; 300 - 6 - 2 - 90.
        {"150 %", 144, 100, 300, 1060, 468, 60, {230, 202, 704, 92, true}},
        // 936 x 120; (1280 - 936 + 4) / 2 = 174; 300 - 8 - 2 - 120.
        {"200 %", 192, 100, 300, 1380, 468, 60, {274, 170, 938, 122, true}},
        // 585 x 75, halves rounded up: 2.5 -> 3, 5; (800 - 585 + 3) / 2 = 109.
        {"125 %", 120, 100, 300, 900, 468, 60, {209, 218, 587, 77, true}},
        {"a DPI of 0 counts as 96", 0, 100, 300, 740, 468, 60, {187, 234, 470, 62, true}},
        // 1202 pixels do not fit the work area of 1024 that 602 fit at 96 DPI.
        {"too wide once scaled", 192, 100, 300, 1380, 600, 60, {142, 170, 1200, 120, false}},
        {"negative height", 144, 100, 300, 1060, 468, -60, {230, 382, 702, 0, false}},
    };
    const ScreenArea workArea = {0, 0, 1024, 728};
    for (const Case& c : cases) {
        BannerPlacement p = PlaceBanner(c.left, c.top, c.right, c.width, c.height, workArea, c.dpi);
        EXPECT_EQ(p.x, c.expected.x) << c.name;
        EXPECT_EQ(p.y, c.expected.y) << c.name;
        EXPECT_EQ(p.width, c.expected.width) << c.name;
        EXPECT_EQ(p.height, c.expected.height) << c.name;
        EXPECT_EQ(p.visible, c.expected.visible) << c.name;
    }
}

}  // namespace
