#pragma once
// The launcher's dialog colour, RGB(255, 249, 227), shared by the main dialog
// and the banner window: each keeps one brush, made at its first use and
// deleted when the window is destroyed. The controls that the dialog paints
// behind (check boxes, static texts and pictures) get the same background,
// themed or not, so that none shows the system's grey.
#include <windows.h>

class DialogBackground {
  public:
    // The answer to WM_CTLCOLORDLG.
    INT_PTR Brush();
    // The answer to WM_CTLCOLORSTATIC: context (the control's) gets the
    // colour behind its text too.
    INT_PTR ControlBrush(HDC context);
    // At WM_DESTROY.
    void Release();

  private:
    HBRUSH brush_ = nullptr;
};
