#pragma once
// The launcher's dialog colour, RGB(255, 249, 227), shared by the main dialog
// and the banner window: each keeps one brush, made at its first
// WM_CTLCOLORDLG and deleted when the window is destroyed.
#include <windows.h>

class DialogBackground {
  public:
    // The answer to WM_CTLCOLORDLG.
    INT_PTR Brush();
    // At WM_DESTROY.
    void Release();

  private:
    HBRUSH brush_ = nullptr;
};
