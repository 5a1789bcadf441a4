// The demo's stand-in for a game: says that it was started, from where, and ends.
#include <windows.h>

#include "fixed_text.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    char folder[MAX_PATH];
    if (GetCurrentDirectoryA(sizeof folder, folder) == 0) folder[0] = '\0';
    char text[512];
    FormatText(text, sizeof text, "デモゲームが起動しました。\n作業フォルダ: %s", folder);
    MessageBoxA(nullptr, text, "デモゲーム", MB_OK);
    return 0;
}
