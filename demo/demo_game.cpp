// The demo's stand-in for a game: says that it was started, from where, and ends.
// Its texts are wide, so they read the same on every system code page.
#include <windows.h>

#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    wchar_t folder[MAX_PATH];
    if (GetCurrentDirectoryW(MAX_PATH, folder) == 0) folder[0] = L'\0';
    const std::wstring text = std::wstring(L"デモゲームが起動しました。\n作業フォルダ: ") + folder;
    MessageBoxW(nullptr, text.c_str(), L"デモゲーム", MB_OK);
    return 0;
}
