#pragma once
// Which home-page picture the main dialog shows, and at what size. The
// picture is 200 x 40 pixels at 96 DPI and scales with the dialog's DPI; the
// same drawing is stored at three sizes (bitmaps 109, 110 and 111, drawn for
// 96, 144 and 192 DPI by resources/make_artwork.py). Where the picture's box
// in the dialog (its place in the template, in pixels at the dialog's font)
// is smaller than the scaled picture, the picture is made smaller to fit,
// keeping its shape. It is taken from the smallest drawing at least that
// wide (else the largest), and scaled smoothly when its size differs.
struct HomePagePictureChoice {
    int bitmap;         // the resource id of the drawing to start from
    int width, height;  // the size to show it at
};

// boxWidth, boxHeight: the picture's box in pixels; 0 or less: no limit.
HomePagePictureChoice ChooseHomePagePicture(int dpi, int boxWidth, int boxHeight);
