// The home-page picture's cursor comes from the system help program.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "app/main_dialog_win32.h"
#include "resources/resource_ids.h"

namespace {

// The cursor depends on the help program: without the program it is the arrow, with its cursor
// resource it is a distinct cursor, and with the program but no such resource it is null.
TEST(HandCursor, IsTheHelpProgramsCursor106OrTheArrow) {
    char windows[MAX_PATH];
    ASSERT_GT(GetWindowsDirectoryA(windows, sizeof windows), 0u);
    std::string help = std::string(windows) + "\\winhlp32.exe";
    // Loaded as a data file only, so its resources can be looked up without running any of its
    // code.
    HMODULE module = LoadLibraryExA(help.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    bool hasCursor =
        module != nullptr && FindResourceA(module, MAKEINTRESOURCEA(ID_HELP_PROGRAM_CURSOR),
                                           MAKEINTRESOURCEA(12)) != nullptr;
    if (module != nullptr) FreeLibrary(module);

    HCURSOR cursor = LoadHandCursor();
    // 32512 is IDC_ARROW, the shared system arrow.
    HCURSOR arrow = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
    if (module == nullptr) {
        EXPECT_EQ(cursor, arrow);
    } else if (hasCursor) {
        ASSERT_NE(cursor, nullptr);
        EXPECT_NE(cursor, arrow);
        // A copy of its own: usable after the help program was unloaded.
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(cursor, &info));
        // A false fIcon means it is a cursor with a hot spot, not an icon.
        EXPECT_FALSE(info.fIcon);
        // GetIconInfo hands back bitmaps that the caller owns, so both are deleted here.
        if (info.hbmMask) DeleteObject(info.hbmMask);
        if (info.hbmColor) DeleteObject(info.hbmColor);
        DestroyCursor(cursor);
    } else {
        EXPECT_EQ(cursor, nullptr);
    }
}

}  // namespace
