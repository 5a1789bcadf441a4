/*
 * Checks DecideUpdate on an UpdateInfo filled from [update] profile text through the launcher's
 * own reader. Versions are compared as exact text, so any difference means download: a changed
 * letter case, an added letter, an older number, or an offered version that is absent.
 */
#include "online/update/update_decision.h"

#include <gtest/gtest.h>

#include <string>

#include "profile_fill.h"

namespace {

// Fields that FillUpdateInfo leaves unwritten stay as 'x' bytes, so an unwritten field changes the
// outcome.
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
    // An empty file value or a missing [update] section gives nothingOffered even when the
    // versions differ. Two empty versions count as up to date.
    for (const Case& c : cases) {
        EXPECT_EQ(DecideUpdate(FromProfile(c.ini), c.own), c.decision) << c.name;
    }
}

}  // namespace
