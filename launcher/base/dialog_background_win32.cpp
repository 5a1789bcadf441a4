/*
 * Hands out one solid brush of the dialog colour, made on first use, which its owner must release.
 */
#include "base/dialog_background_win32.h"

namespace {

constexpr COLORREF kBackground = RGB(255, 249, 227);

}  // namespace

INT_PTR DialogBackground::Brush() {
    // Release clears the handle, so a later call makes a new brush.
    if (brush_ == nullptr) brush_ = CreateSolidBrush(kBackground);
    return reinterpret_cast<INT_PTR>(brush_);
}

INT_PTR DialogBackground::ControlBrush(HDC context) {
    SetBkColor(context, kBackground);
    return Brush();
}

void DialogBackground::Release() {
    if (brush_ != nullptr) DeleteObject(brush_);
    brush_ = nullptr;
}
