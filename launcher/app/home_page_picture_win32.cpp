/*
 * Makes the main dialog's home-page bitmap for the dialog's DPI and puts it into the picture
 * control, keeping ownership of what it put there. Show measures the picture's box from the
 * template, lets ChooseHomePagePicture pick a drawing and size, then loads that drawing and scales
 * it only when its size differs. Replace swaps the bitmap into the control and deletes the ones no
 * longer shown.
 */
#include "app/home_page_picture_win32.h"

#include "app/home_page_picture.h"
#include "base/window_dpi_win32.h"
#include "resources/resource_ids.h"

namespace {

// A 24-bit bitmap of width x height holding drawing scaled smoothly.
HBITMAP ScaleSmoothly(HBITMAP drawing, const BITMAP& size, int width, int height) {
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = width;
    format.bmiHeader.biHeight = height;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 24;
    format.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP scaled = CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC from = CreateCompatibleDC(nullptr);
    HDC to = CreateCompatibleDC(nullptr);
    // Stays false unless all three objects exist and the stretch succeeds; an unfilled bitmap is
    // then deleted, so the caller gets null.
    bool made = false;
    if (scaled != nullptr && from != nullptr && to != nullptr) {
        HGDIOBJ oldFrom = SelectObject(from, drawing);
        HGDIOBJ oldTo = SelectObject(to, scaled);
        // GDI wants the brush origin set after choosing HALFTONE, which averages source pixels for
        // a smooth result.
        SetStretchBltMode(to, HALFTONE);
        SetBrushOrgEx(to, 0, 0, nullptr);
        made = StretchBlt(to, 0, 0, width, height, from, 0, 0, size.bmWidth, size.bmHeight,
                          SRCCOPY) != FALSE;
        SelectObject(from, oldFrom);
        SelectObject(to, oldTo);
    }
    if (from != nullptr) DeleteDC(from);
    if (to != nullptr) DeleteDC(to);
    if (!made && scaled != nullptr) {
        DeleteObject(scaled);
        scaled = nullptr;
    }
    return scaled;
}

HBITMAP MakePicture(HINSTANCE instance, const HomePagePictureChoice& choice) {
    auto drawing = static_cast<HBITMAP>(LoadImageW(instance, MAKEINTRESOURCEW(choice.bitmap),
                                                   IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (drawing == nullptr) return nullptr;
    BITMAP size;
    if (GetObjectW(drawing, sizeof size, &size) == 0) {
        DeleteObject(drawing);
        return nullptr;
    }
    // A drawing already at the chosen size, such as the 96 DPI one for a 200 x 40 choice, is
    // returned as loaded.
    if (size.bmWidth == choice.width && size.bmHeight == choice.height) return drawing;
    HBITMAP scaled = ScaleSmoothly(drawing, size, choice.width, choice.height);
    DeleteObject(drawing);
    return scaled;
}

}  // namespace

void HomePagePicture::Show(HWND dialog, HINSTANCE instance) {
    // The picture's place in the template, in pixels at the dialog's font.
    RECT box = {0, 0, HOME_PAGE_BOX_WIDTH, HOME_PAGE_BOX_HEIGHT};
    // A zero box is read by ChooseHomePagePicture as no limit.
    if (!MapDialogRect(dialog, &box)) box = RECT{};
    HomePagePictureChoice choice =
        ChooseHomePagePicture(WindowDpi(dialog), box.right - box.left, box.bottom - box.top);
    if (HBITMAP picture = MakePicture(instance, choice)) Replace(dialog, picture);
}

void HomePagePicture::Release(HWND dialog) { Replace(dialog, nullptr); }

void HomePagePicture::Replace(HWND dialog, HBITMAP picture) {
    // The control hands back the bitmap it showed: at the first change the
    // one it loaded from the template, which nothing else deletes.
    auto previous = reinterpret_cast<HBITMAP>(SendDlgItemMessageW(
        dialog, IDC_HOME_PAGE, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture)));
    // Showing the same bitmap again hands it back as previous, so it must not be deleted.
    if (previous != nullptr && previous != picture) DeleteObject(previous);
    // shown_ is deleted only if the control did not hand it back, so no bitmap is deleted twice.
    if (shown_ != nullptr && shown_ != previous && shown_ != picture) DeleteObject(shown_);
    shown_ = picture;
}
