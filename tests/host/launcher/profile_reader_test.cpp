/*
 * Runs ProfileText::Read over profile text held in memory and checks what lands in a fixed-size
 * character field. The cases cover section and key names matched without regard to case, trimmed
 * blanks, stripped quotes, the first match winning, comment lines, and any mix of CR, LF and CRLF
 * line ends. Further tests cover truncation to the field and random, overlong or NUL-bearing
 * input. Every case goes through the Read helper.
 */
#include "base/profile_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Fills the field with 'x' before reading, so a reader that writes no terminator fails the NUL
// search. The returned string stops at the first NUL, so only what the reader wrote up to its
// terminator is compared.
std::string Read(const std::string& text, const char* section, const char* key,
                 std::size_t size = 256) {
    ProfileText profile(text);
    std::string field(size, 'x');
    profile.Read(section, key, &field[0], size);
    EXPECT_NE(field.find('\0'), std::string::npos) << "field not terminated";
    return field.c_str();
}

}  // namespace

TEST(ProfileReader, ReadsValuesAsTheLauncherRelysOnThem) {
    // Quotes are stripped only when both ends match, so a lone or mismatched quote stays in the
    // value. A repeated key or section yields the first one, so news in a second [launcher] block
    // is not found. A key with no = reads as empty.
    struct Case {
        const char* text;
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"[launcher]\nexe=game.exe\n", "launcher", "exe", "game.exe"},
        {"[LAUNCHER]\r\nEXE=game.exe\r\n", "launcher", "exe", "game.exe"},
        {"[launcher]\nexe = game.exe  \n", "launcher", "exe", "game.exe"},
        {"[launcher]\n  exe\t=\tgame.exe\t\n", "launcher", "exe", "game.exe"},
        {"[launcher]\nexe=\"game.exe\"\n", "launcher", "exe", "game.exe"},
        {"[launcher]\nexe='game.exe'\n", "launcher", "exe", "game.exe"},
        {"[launcher]\nexe=  \" spaced \"  \n", "launcher", "exe", " spaced "},
        {"[launcher]\nexe=\"game.exe'\n", "launcher", "exe", "\"game.exe'"},
        {"[launcher]\nexe=\"\n", "launcher", "exe", "\""},
        {"[launcher]\nexe=\"\"\n", "launcher", "exe", ""},
        {"[launcher]\nexe=a=b\n", "launcher", "exe", "a=b"},
        {"[launcher]\nexe=first\nexe=second\n", "launcher", "exe", "first"},
        {"[launcher]\nexe=first\n[launcher]\nexe=second\nnews=n\n", "launcher", "news", ""},
        {"[info]\nexe=game.exe\n", "launcher", "exe", ""},
        {"exe=game.exe\n", "launcher", "exe", ""},
        {"", "launcher", "exe", ""},
        {"[launcher]\nexe\n", "launcher", "exe", ""},
        {"[launcher]\nexe=game.exe", "launcher", "exe", "game.exe"},
        {"[launcher]\nappTitle=\x83\x51\x81\x5B\x83\x80\n", "launcher", "apptitle",
         "\x83\x51\x81\x5B\x83\x80"},
        {"[launcher]\n; exe=commented\nexe=real\n", "launcher", "exe", "real"},
        // Blanks inside the brackets are no part of the section's name.
        {"[ launcher ]\nexe=game.exe\n", "launcher", "exe", "game.exe"},
        {"[\tinfo ]\r\nversion=1.0\r\n", "info", "version", "1.0"},
        {"[launcher] x\nexe=game.exe\n", "launcher", "exe", "game.exe"},
        {"[launcher\nexe=game.exe\n", "launcher", "exe", ""},
        // A lone CR ends a line, among LF line ends too.
        {"[launcher]\nexe=a\rappName=b\n", "launcher", "exe", "a"},
        {"[launcher]\nexe=a\rappName=b\n", "launcher", "appName", "b"},
        {"[launcher]\rexe=a\r\r\nnews=n\r", "launcher", "news", "n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Read(c.text, c.section, c.key), c.value) << c.text;
    }
}

TEST(ProfileReader, CutsLongValuesToTheField) {
    std::string value(300, 'v');
    // With 300 'v's, a 256-byte field keeps 255 characters and a 64-byte field keeps 63, because
    // one byte always goes to the terminator.
    EXPECT_EQ(Read("[launcher]\nexe=" + value + "\n", "launcher", "exe", 256),
              value.substr(0, 255));
    EXPECT_EQ(Read("[info]\nversion=" + value + "\n", "info", "version", 64), value.substr(0, 63));
    // A double-byte character that does not fit whole is left out.
    EXPECT_EQ(Read("[info]\nversion=ab\x83\x51\n", "info", "version", 4), "ab");
}

TEST(ProfileReader, SurvivesHostileFiles) {
    std::string garbage;
    // Byte i is (i*7919) mod 256. The only demand on this input is that the result stays
    // terminated within the field.
    for (int i = 0; i < 100000; ++i) garbage.push_back(static_cast<char>((i * 7919) & 0xFF));
    EXPECT_EQ(Read(garbage, "launcher", "exe").size() <= 255, true);
    std::string longLine = "[launcher]\nexe=" + std::string(100000, 'x') + "\nnews=n\n";
    EXPECT_EQ(Read(longLine, "launcher", "news"), "n");
    // The explicit length of 21 keeps the embedded NUL in the text, and the value ends at it.
    std::string withNul = std::string("[launcher]\nexe=ab\0cd\n", 21);
    EXPECT_EQ(Read(withNul, "launcher", "exe"), "ab");
}
