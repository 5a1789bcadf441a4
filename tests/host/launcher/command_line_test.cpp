/*
 * Checks uninstall detection on narrow command lines and ProgramFolder on wide paths, where
 * letters outside ASCII in folder names never move the cut.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>

TEST(CommandLine, OnlyTheExactWordTakesTheUninstallRoad) {
    struct Case {
        const char* line;
        bool uninstall;
    } cases[] = {
        {"launcher.exe uninstall", true},
        {"\"C:\\Program Files\\Game\\launcher.exe\" uninstall", true},
        {"\"C:\\Program Files\\Game\\launcher.exe\"uninstall", true},
        {"launcher.exe    uninstall", true},
        {"launcher.exe \t uninstall", true},
        {"launcher.exe UNINSTALL", false},
        {"launcher.exe Uninstall", false},
        {"launcher.exe uninstall ", false},
        {"launcher.exe uninstall now", false},
        {"launcher.exe", false},
        {"launcher.exe uninstal", false},
        {"\"C:\\Game\\launcher.exe uninstall", false},  // unclosed quote swallows all
    };
    for (const Case& c : cases) {
        // Trailing blanks, an extra word, other letter case or a shortened word all fail.
        EXPECT_EQ(IsUninstallArgument(SkipProgramName(c.line)), c.uninstall) << c.line;
    }
}

// The program's name as the system's wide call gives it: no character of
// another code page can hide a backslash there.
TEST(CommandLine, ProgramFolderCutsAtTheLastBackslash) {
    struct Case {
        const wchar_t* path;
        const wchar_t* folder;
    } cases[] = {
        {L"C:\\Games\\launcher.exe", L"C:\\Games"},
        {L"C:\\launcher.exe", L"C:"},
        {L"launcher.exe", L""},
        {L"C:\\表\\launcher.exe", L"C:\\表"},
        {L"C:\\a\\表launch.exe", L"C:\\a"},
        {L"C:\\Café\\launcher.exe", L"C:\\Café"},
        {L"C:\\한국어ü\\launcher.exe", L"C:\\한국어ü"},
    };
    for (const Case& c : cases) {
        wchar_t folder[256];
        // The expected folder drops the last backslash and what follows it, and a path without one
        // gives an empty folder.
        ASSERT_TRUE(ProgramFolder(c.path, folder, 256));
        EXPECT_EQ(std::wstring(folder), c.folder);
    }
    wchar_t small[4];
    // "C:\Games" and its terminator need more than four wide characters, so the call fails.
    EXPECT_FALSE(ProgramFolder(L"C:\\Games\\launcher.exe", small, 4));
    // Even on failure the buffer is left as an empty string.
    EXPECT_EQ(small[0], L'\0');
}
