/*
 * Asks the window for its own DPI where user32 offers the call, else takes the screen's vertical
 * DPI, and falls back to the standard DPI when even that gives nothing.
 */
#include "base/window_dpi_win32.h"

#include "base/dpi_scale.h"

int WindowDpi(HWND window) {
    // Looked up, not linked: the launcher also runs where user32 lacks it.
    using GetDpiForWindowCall = UINT(WINAPI*)(HWND);
    FARPROC found = GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow");
    if (found != nullptr) {
        auto getDpiForWindow =
            reinterpret_cast<GetDpiForWindowCall>(reinterpret_cast<void (*)()>(found));
        // A result of 0, as for a window that is not valid, falls through to the screen's DPI.
        if (UINT dpi = getDpiForWindow(window)) return static_cast<int>(dpi);
    }
    HDC screen = GetDC(nullptr);
    int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen != nullptr) ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : kStandardDpi;
}
