/*
 * ChooseHomePagePicture scales a 200 by 40 picture to the DPI (200 × 144 / 96 = 300), shrinks it
 * to fit the box keeping its 5:1 shape, and treats a box of 0 as no limit. It then picks the
 * drawing that matches the final size. In these cases widths up to 200 take the plain bitmap, 250
 * and 300 take the 150 one, and 350 and more take the 200 one.
 */
#include "app/home_page_picture.h"

#include <gtest/gtest.h>

#include "resources/resource_ids.h"

namespace {

TEST(HomePagePicture, DrawingAndSizeForTheDpiWithinItsBox) {
    struct Case {
        const char* name;
        int dpi;
        int boxWidth, boxHeight;
        HomePagePictureChoice expected;
    } cases[] = {
        {"96 DPI: bitmap 109 as it is", 96, 200, 44, {IDB_HOME_PAGE, 200, 40}},
        {"144 DPI: the drawing for it", 144, 314, 68, {IDB_HOME_PAGE_150, 300, 60}},
        {"192 DPI: the drawing for it", 192, 400, 88, {IDB_HOME_PAGE_200, 400, 80}},
        {"120 DPI: the 1.5 drawing made smaller", 120, 260, 56, {IDB_HOME_PAGE_150, 250, 50}},
        {"168 DPI: the 2 drawing made smaller", 168, 360, 76, {IDB_HOME_PAGE_200, 350, 70}},
        {"288 DPI: the largest drawing made larger", 288, 0, 0, {IDB_HOME_PAGE_200, 600, 120}},
        {"72 DPI: the smallest drawing made smaller", 72, 0, 0, {IDB_HOME_PAGE, 150, 30}},
        // A font whose box is one pixel narrower than the scaled picture.
        {"a box too narrow by one pixel", 192, 399, 87, {IDB_HOME_PAGE_200, 399, 80}},
        {"a box too low", 96, 300, 30, {IDB_HOME_PAGE, 150, 30}},
        {"a box too small on both sides, width first", 144, 100, 50, {IDB_HOME_PAGE, 100, 20}},
        {"no box: no limit", 144, 0, 0, {IDB_HOME_PAGE_150, 300, 60}},
        {"a box of one pixel", 96, 1, 1, {IDB_HOME_PAGE, 1, 1}},
        {"a DPI of 0 counts as 96", 0, 200, 44, {IDB_HOME_PAGE, 200, 40}},
    };
    for (const Case& c : cases) {
        // At 144 DPI a 100 by 50 box limits the 300 by 60 picture by width to 100 by 20, and that
        // size takes the plain bitmap rather than the 150 one.
        HomePagePictureChoice choice = ChooseHomePagePicture(c.dpi, c.boxWidth, c.boxHeight);
        EXPECT_EQ(choice.bitmap, c.expected.bitmap) << c.name;
        EXPECT_EQ(choice.width, c.expected.width) << c.name;
        EXPECT_EQ(choice.height, c.expected.height) << c.name;
    }
}

}  // namespace
