// The platform's profile reader and the launcher's own reader must agree on
// every launcher.ini the launcher may meet.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/launcher_config_win32.h"
#include "base/profile_file_win32.h"
#include "profile_fill.h"
#include "test_support.h"

namespace {

// The file read by the launcher's own reader, in whatever form it was saved.
LauncherConfig FillWithOwnReader(const std::string& path) {
    // Asserts only that the file was read; on any other status the text is left empty, as the
    // bound test below shows, so the fill then runs on empty text and the mismatch shows up in the
    // caller's comparison.
    std::string text;
    EXPECT_EQ(ReadProfileFile(test::Wide(path).c_str(), text), ProfileFileRead::read) << path;
    return FillFromProfileText(text);
}

// Reads the file through GetPrivateProfileStringA rather than from a text copy, so platform
// parsing rules such as quotes, case, duplicates and stray bytes decide the values.
LauncherConfig FillWithPlatformReader(const std::string& path) {
    LauncherConfig config;
    // Fills every byte with 'x' first, so a field that FillLauncherConfig never writes stays
    // unterminated and shows up as a mismatch instead of passing as an empty string.
    std::memset(&config, 'x', sizeof config);
    FillLauncherConfig(config, [&](const char* s, const char* k, char* d, std::size_t n) {
        // The empty default makes a missing key read as an empty string; n is narrowed to DWORD
        // for the platform call.
        GetPrivateProfileStringA(s, k, "", d, static_cast<DWORD>(n), path.c_str());
    });
    return config;
}

// Compares the eleven fields listed here: strings by content and the three button flags by value.
// The label is the case's file text or form name, so a failure shows which input caused it.
void ExpectSameConfig(const LauncherConfig& a, const LauncherConfig& b, const std::string& what) {
    EXPECT_STREQ(a.exe, b.exe) << what;
    EXPECT_STREQ(a.update, b.update) << what;
    EXPECT_STREQ(a.appName, b.appName) << what;
    EXPECT_STREQ(a.news, b.news) << what;
    EXPECT_STREQ(a.appTitle, b.appTitle) << what;
    EXPECT_EQ(a.dxButton, b.dxButton) << what;
    EXPECT_EQ(a.updateButton, b.updateButton) << what;
    EXPECT_EQ(a.cm, b.cm) << what;
    EXPECT_STREQ(a.publisher, b.publisher) << what;
    EXPECT_STREQ(a.version, b.version) << what;
    EXPECT_STREQ(a.userAgent, b.userAgent) << what;
}

// At 300 characters it is longer than both exe, which keeps 255 characters, and version, which
// keeps 63 (see SurvivesHostileFiles), so it exercises truncation in both readers.
const std::string kLong(300, 'L');

const char* const kFullFile =
    "[launcher]\nexe=game.exe\nupdate=http://127.0.0.1/u.ini\nappName=Demo\n"
    "news=http://127.0.0.1/n/index.htm\nappTitle=\x83\x66\x83\x82\ndxButton=true\n"
    "updateButton=true\ncm=true\npublisher=http://www.example.com\n[info]\nversion=1.00\n";

}  // namespace

// Each case targets one parsing rule: line endings, quotes and padding, case of names, overlong
// values, repeated keys and sections, missing or absent sections, an empty file, keys without '=',
// boolean spellings, '=' inside values, blank lines and tabs, no final newline, a commented key,
// multibyte bytes and mixed CR/LF.
TEST(ProfileReaders, AgreeOnTrickyLauncherFiles) {
    const std::string cases[] = {
        kFullFile,
        "[launcher]\r\nexe=game.exe\r\nappName=Demo\r\n[info]\r\nversion=2.0\r\n",
        "[launcher]\nexe = \"quoted game.exe\" \nappName= 'Demo' \ndxButton=  true  \n"
        "updateButton=\"true\"\ncm='true'\n[info]\nversion=\" 1.0 \"\n",
        "[LAUNCHER]\nEXE=game.exe\nAPPNAME=Demo\nDxButton=true\n[Info]\nVERSION=3\n",
        "[launcher]\nexe=" + kLong + "\nappTitle=" + kLong + "\n[info]\nversion=" + kLong + "\n",
        "[launcher]\nexe=first.exe\nexe=second.exe\nappName=A\nappName=B\n",
        "[launcher]\nexe=one.exe\n[launcher]\nexe=two.exe\nnews=only-in-second\n",
        "[info]\nversion=1.0\n",
        "exe=game.exe\nversion=1\n",
        "",
        "[launcher]\nexe\nappName=Demo\ncm\n[info]\nversion\n",
        "[launcher]\ndxButton=True\nupdateButton=1\ncm=TRUE\n",
        "[launcher]\nexe=a=b=c\nnews=\"\"\nappTitle=\"\n",
        "\n\n   \n[launcher]\n\n\texe\t=\tgame.exe\t\n",
        "[launcher]\nexe=game.exe",
        "[launcher]\n;exe=commented.exe\nappName=Demo\n",
        "[launcher]\nappTitle=\x83\x51\x81\x5B\x83\x80\x95\x5C\n",
        "[launcher]\r\nexe=crlf.exe\nappName=lf\r\n",
    };
    test::ScratchFolder folder("profile-compare");
    int index = 0;
    for (const std::string& text : cases) {
        // A new file name for each case: the platform may cache profile files.
        std::string path = folder / ("case" + std::to_string(index++) + ".ini");
        ASSERT_TRUE(test::WriteFileBytes(path, text));
        // The platform reads the file from disk, while FillFromProfileText gets the same text
        // directly, so this isolates the text parser from ReadProfileFile's decoding.
        ExpectSameConfig(FillWithPlatformReader(path), FillFromProfileText(text), text);
    }
}

// launcher.ini as publishers' editors save it (make_profile_forms.sh made
// each form with printf and iconv): both readers agree on every form, and
// each gives the values of the code page 932 file.
TEST(ProfileReaders, AgreeOnEveryFormThatEditorsSave) {
    // The forms are prepared files under the build folder, not written by the test, so their exact
    // bytes, marks and encodings come from the generating script.
    const std::string forms = test::BuildFolder() + "\\profile_forms\\";
    // The code page 932 form is the baseline: its values are checked byte for byte here, then
    // every other form must match it.
    LauncherConfig plain = FillWithOwnReader(forms + "cp932.ini");
    // The value as code page 932 bytes: テストゲーム　体験版, its quotes and blanks dropped.
    EXPECT_STREQ(plain.appTitle,
                 "\x83\x65\x83\x58\x83\x67\x83\x51\x81\x5B\x83\x80\x81\x40"
                 "\x91\xCC\x8C\xB1\x94\xC5");
    EXPECT_STREQ(plain.version, "1.00 \x95\x5C");  // 表, whose trail byte is a backslash
    EXPECT_STREQ(plain.news, "http://127.0.0.1/\xC6\xAD\xB0\xBD/news.htm");
    EXPECT_STREQ(plain.update, "http://127.0.0.1/\x8D\x58\x90\x56/update.ini");
    EXPECT_TRUE(plain.dxButton && plain.updateButton && plain.cm);
    // Every form is compared twice: with the platform reader on the same file, and with the
    // baseline. So the own reader must turn each BOM form into the same 932 bytes as the plain
    // file.
    for (const char* form : {"cp932.ini", "utf8-bom.ini", "utf16le-bom.ini", "utf16be-bom.ini",
                             "blanks-in-brackets.ini", "lone-cr.ini"}) {
        SCOPED_TRACE(form);
        std::string path = forms + form;
        LauncherConfig own = FillWithOwnReader(path);
        ExpectSameConfig(FillWithPlatformReader(path), own, form);
        ExpectSameConfig(plain, own, form);
    }
    // UTF-8 without a mark is read as 932 bytes: the ASCII values still read,
    // the others do not.
    LauncherConfig utf8 = FillWithOwnReader(forms + "utf8.ini");
    EXPECT_STREQ(utf8.appName, "ProfileForms");
    EXPECT_STREQ(FillWithPlatformReader(forms + "utf8.ini").appName, "ProfileForms");
    EXPECT_TRUE(utf8.dxButton && utf8.updateButton && utf8.cm);
    // Only the non-ASCII value differs, which shows the unmarked file was not decoded as UTF-8.
    EXPECT_STRNE(utf8.appTitle, plain.appTitle);
}

// Checks the size limit at its edge: a file of exactly kMaxProfileFileSize bytes is read, and one
// byte more is refused.
TEST(ProfileFile, ALargerFileThanTheBoundIsNotRead) {
    test::ScratchFolder folder("profile-bound");
    struct Row {
        const char* name;
        LONGLONG size;
        ProfileFileRead read;
    } rows[] = {
        {"exactly the bound", kMaxProfileFileSize, ProfileFileRead::read},
        {"one byte more", kMaxProfileFileSize + 1, ProfileFileRead::tooLarge},
        {"700 MB", 700LL * 1024 * 1024, ProfileFileRead::tooLarge},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string path = folder / "update.ini";
        // The same path is rewritten for each row. The trailing ';' opens a comment line, so
        // whatever follows it does not add keys.
        ASSERT_TRUE(
            test::WriteFileOfSize(path, "\xEF\xBB\xBF[launcher]\r\nexe=sized.exe\r\n;", row.size));
        // Starting from "old" proves the call replaces the text on success and empties it on every
        // refusal, as the next check requires.
        std::string text = "old";
        EXPECT_EQ(ReadProfileFile(test::Wide(path).c_str(), text), row.read);
        EXPECT_EQ(text.empty(), row.read != ProfileFileRead::read);
        if (row.read == ProfileFileRead::read) {
            EXPECT_STREQ(FillFromProfileText(text).exe, "sized.exe");
        }
    }
    // A file that does not exist gives cannotOpen, a status distinct from tooLarge.
    std::string text;
    EXPECT_EQ(ReadProfileFile(test::Wide(folder / "missing.ini").c_str(), text),
              ProfileFileRead::cannotOpen);
}

namespace {

// Loads launcher.ini from a folder as the launcher does and checks that every
// field stays terminated within its width.
void LoadFromFolder(const test::ScratchFolder& folder, const std::string& text,
                    LauncherConfig& config) {
    // An ASSERT here returns only from this helper, so the calling test goes on with whatever
    // config holds.
    ASSERT_TRUE(test::WriteFileBytes(folder / "launcher.ini", text));
    char previous[MAX_PATH];
    GetCurrentDirectoryA(sizeof previous, previous);
    // LoadLauncherConfig is called with no folder, so it reads launcher.ini from the current
    // directory; the previous directory is restored afterwards so later tests are unaffected.
    SetCurrentDirectoryA(folder.path().c_str());
    std::memset(&config, 'x', sizeof config);
    EXPECT_TRUE(LoadLauncherConfig(nullptr, config));
    SetCurrentDirectoryA(previous);
    // strnlen stops at the field width, so a result equal to the width means no terminator was
    // written over the 'x' fill.
    EXPECT_LT(strnlen(config.exe, sizeof config.exe), sizeof config.exe);
    EXPECT_LT(strnlen(config.version, sizeof config.version), sizeof config.version);
    EXPECT_LT(strnlen(config.userAgent, sizeof config.userAgent), sizeof config.userAgent);
}

}  // namespace

TEST(LoadLauncherConfig, SurvivesHostileFiles) {
    test::ScratchFolder folder("hostile-ini");
    LauncherConfig config;
    std::string garbage(64 * 1024, '\0');
    // Builds the same bytes from the index on every run, starting with a zero at index 0, so a
    // failure can be reproduced.
    for (std::size_t i = 0; i < garbage.size(); ++i) {
        garbage[i] = static_cast<char>((i * 2654435761u) >> 24);
    }
    // Nothing is expected of the values from garbage; the only checks are that loading reports
    // success and that each checked field is terminated.
    LoadFromFolder(folder, garbage, config);

    // Many keys, up to the bound.
    std::string big = "[launcher]\nexe=big.exe\n";
    // The loop stops once within 1000 bytes of the bound. The last key line plus the 17-byte
    // [info] tail keeps the file under the bound, so it is read and version is found after
    // thousands of unique keys.
    while (big.size() < kMaxProfileFileSize - 1000)
        big += "key" + std::to_string(big.size()) + "=value\n";
    big += "[info]\nversion=9\n";
    LoadFromFolder(folder, big, config);
    EXPECT_STREQ(config.exe, "big.exe");
    EXPECT_STREQ(config.version, "9");

    // A 100000-byte line keeps only 255 characters of exe, and the rest of that line must not
    // spill into the next key, so appName still reads "after".
    LoadFromFolder(folder, "[launcher]\nexe=" + std::string(100000, 'x') + "\nappName=after\n",
                   config);
    EXPECT_EQ(std::strlen(config.exe), 255u);
    EXPECT_STREQ(config.appName, "after");

    LoadFromFolder(folder, "[launcher]\nexe=" + kLong + "\n[info]\nversion=" + kLong + "\n",
                   config);
    // The 300-character values are cut to each field's width minus its terminator: 255 for exe and
    // 63 for version.
    EXPECT_EQ(std::string(config.exe), kLong.substr(0, 255));
    EXPECT_EQ(std::string(config.version), kLong.substr(0, 63));
}
