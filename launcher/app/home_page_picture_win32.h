#pragma once
// The home-page picture of the main dialog (control IDC_HOME_PAGE) drawn for
// the dialog's DPI (app/home_page_picture.h): set at start-up and again when
// the dialog's DPI changes. The control resizes itself to the picture. The
// bitmap shown is this object's: it is deleted when it is replaced and at
// Release, which the dialog runs at WM_DESTROY.
#include <windows.h>

class HomePagePicture {
  public:
    HomePagePicture() = default;
    HomePagePicture(const HomePagePicture&) = delete;
    HomePagePicture& operator=(const HomePagePicture&) = delete;

    // The picture for the dialog's DPI, from the drawings in instance. When
    // none can be made the picture shown stays.
    void Show(HWND dialog, HINSTANCE instance);
    // Takes the picture out of the control and deletes it.
    void Release(HWND dialog);

  private:
    void Replace(HWND dialog, HBITMAP picture);
    HBITMAP shown_ = nullptr;
};
