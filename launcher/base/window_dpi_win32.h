#pragma once
// The DPI a window is drawn at: its monitor's for a program that is aware of
// each monitor's DPI (Windows 10 from 1607 on), else the system's, which is
// what Windows before it gives every window.
#include <windows.h>

// Sent to a window whose DPI has changed (it moved to a monitor of another
// DPI, or the monitor's DPI changed). The build's headers, made for Windows XP
// on, leave it out.
#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

int WindowDpi(HWND window);
