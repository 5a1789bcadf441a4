#include "update_decision.h"

#include <gtest/gtest.h>

#include <string>

#include "profile_fill.h"

namespace {

UpdateInfo FromProfile(const std::string& text) {
    return FillRecordFromProfileText(text, FillUpdateInfo);
}

TEST(UpdateDecision, VersionsAreComparedAsPlainText) {
    struct Case {
        const char* name;
        const char* ini;
        const char* own;
        UpdateDecision decision;
    } cases[] = {
        {"equal", "[update]\nfile=http://h/u.exe\nversion=1.02\n", "1.02",
         UpdateDecision::upToDate},
        {"letter added", "[update]\nfile=http://h/u.exe\nversion=1.02a\n", "1.02",
         UpdateDecision::download},
        {"older", "[update]\nfile=http://h/u.exe\nversion=1.01\n", "1.02",
         UpdateDecision::download},
        {"letter case", "[update]\nfile=http://h/u.exe\nversion=1.0A\n", "1.0a",
         UpdateDecision::download},
        {"no version value", "[update]\nfile=http://h/u.exe\n", "1.02", UpdateDecision::download},
        {"both versions empty", "[update]\nfile=http://h/u.exe\n", "", UpdateDecision::upToDate},
        {"empty file value, versions differ", "[update]\nfile=\nversion=2.00\n", "1.02",
         UpdateDecision::nothingOffered},
        {"no update section", "[other]\nfile=http://h/u.exe\nversion=2.00\n", "1.02",
         UpdateDecision::nothingOffered},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecideUpdate(FromProfile(c.ini), c.own), c.decision) << c.name;
    }
}

TEST(UpdateDecision, Sha256ValueChoosesTheCheck) {
    const std::string digits = "00112233445566778899aabbccddeeff00112233445566778899AABBCCDDEEFF";
    struct Case {
        const char* name;
        std::string value;
        UpdateCheck check;
    } cases[] = {
        {"64 digits, both cases", digits, UpdateCheck::sha256},
        {"no value", "", UpdateCheck::signature},
        {"63 digits", digits.substr(1), UpdateCheck::refused},
        {"65 digits", digits + "0", UpdateCheck::refused},
        // Longer than a 64-byte field would hold: not cut to the first 64 digits.
        {"127 digits", digits + digits.substr(1), UpdateCheck::refused},
        {"not hexadecimal", digits.substr(1) + "g", UpdateCheck::refused},
        {"blank inside", digits.substr(0, 32) + " " + digits.substr(33), UpdateCheck::refused},
    };
    for (const Case& c : cases) {
        UpdateInfo info = FromProfile("[update]\nfile=http://h/u.exe\nsha256=" + c.value + "\n");
        std::uint8_t digest[32] = {};
        EXPECT_EQ(ChooseUpdateCheck(info, digest), c.check) << c.name;
        if (c.check == UpdateCheck::sha256) {
            EXPECT_EQ(digest[0], 0x00);
            EXPECT_EQ(digest[5], 0x55);
            EXPECT_EQ(digest[10], 0xAA);
            EXPECT_EQ(digest[31], 0xFF);
        }
    }
}

}  // namespace
