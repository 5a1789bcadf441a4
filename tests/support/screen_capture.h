#pragma once
// Pixels of the screen as the player sees them, and a PNG file of them.
#include <windows.h>

#include <string>
#include <vector>

struct ScreenShot {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;  // row by row from the top
    COLORREF At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The screen inside area (screen coordinates).
ScreenShot CaptureScreen(const RECT& area);

// Writes an 8-bit RGB PNG (stored, uncompressed blocks). False on failure.
bool SavePng(const std::string& path, const ScreenShot& shot);
