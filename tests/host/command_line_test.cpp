/*
 * Checks that only the exact lowercase word after the program name and any blanks or tabs counts
 * as the uninstall argument, and where ProgramFolder cuts a narrow path.
 */
#include "command_line.h"

#include <gtest/gtest.h>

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
    // SkipProgramName runs first: a quoted name may be followed directly by the word, and an
    // unclosed quote takes the rest of the line as the name.
    for (const Case& c : cases) {
        EXPECT_EQ(IsUninstallArgument(SkipProgramName(c.line)), c.uninstall) << c.line;
    }
}

TEST(CommandLine, ProgramFolderCutsAtTheLastRealBackslash) {
    struct Case {
        const char* path;
        const char* folder;
    } cases[] = {
        {"C:\\Games\\launcher.exe", "C:\\Games"},
        {"C:\\launcher.exe", "C:"},
        {"launcher.exe", ""},
        {"C:\\\x95\x5C\\launcher.exe", "C:\\\x95\x5C"},
        {"C:\\a\\\x95\x5Claunch.exe", "C:\\a"},
    };
    // The folder stops before the cut backslash, and a path without one gives an empty folder. The
    // escaped-byte cases expect a backslash byte to be kept in the folder.
    for (const Case& c : cases) {
        char folder[256];
        ASSERT_TRUE(ProgramFolder(c.path, folder, sizeof folder));
        EXPECT_STREQ(folder, c.folder);
    }
    char small[4];
    // Four bytes cannot hold "C:\Games" and its NUL, so the call fails.
    EXPECT_FALSE(ProgramFolder("C:\\Games\\launcher.exe", small, sizeof small));
}
