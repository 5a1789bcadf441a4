#include "base/launcher_state.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "base/install_record.h"

namespace {

std::string TempPath(const char* name) { return std::string(::testing::TempDir()) + name; }

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(LauncherState, ReadsUpToThreeBytesAnyNonZeroIsSet) {
    struct Case {
        std::string bytes;
        LauncherState state;
    } cases[] = {
        {std::string("\1\0\1", 3), {1, 0, 1}},
        {std::string("\2", 1), {2, 0, 0}},
        {std::string("\0\0\0\1\1", 5), {0, 0, 0}},
        {std::string("\xff\x80\1\1", 4), {0xff, 0x80, 1}},
        {std::string(), {0, 0, 0}},
    };
    std::string path = TempPath("launchar_read.dat");
    for (const Case& c : cases) {
        WriteBytes(path, c.bytes);
        LauncherState s = ReadStateFile(path.c_str());
        EXPECT_EQ(s.refreshNewsAtStart, c.state.refreshNewsAtStart);
        EXPECT_EQ(s.fullScreen, c.state.fullScreen);
        EXPECT_EQ(s.hardwareCheck, c.state.hardwareCheck);
    }
    std::remove(path.c_str());
    LauncherState missing = ReadStateFile(path.c_str());
    EXPECT_EQ(missing.refreshNewsAtStart | missing.fullScreen | missing.hardwareCheck, 0);
}

TEST(LauncherState, WritesExactlyThreeNormalisedBytes) {
    std::string path = TempPath("launchar_write.dat");
    WriteBytes(path, "longer old content");
    ASSERT_TRUE(WriteStateFile(path.c_str(), LauncherState{2, 0, 1}));
    EXPECT_EQ(ReadBytes(path), std::string("\1\0\1", 3));
    std::remove(path.c_str());
    EXPECT_FALSE(WriteStateFile((TempPath("no-such-folder") + "/x/launchar.dat").c_str(),
                                LauncherState{1, 1, 1}));
}

TEST(LauncherState, DataDirectoryAlwaysEndsInASeparator) {
    // Code page 1252 has no double-byte characters.
    LeadByteTest isLeadByte1252 = [](unsigned char) { return false; };
    struct Case {
        const char* installPath;
        const char* tempPath;
        LeadByteTest page;
        const char* folder;
    } cases[] = {
        {"", "C:\\temp\\", IsLeadByte932, "C:\\temp\\"},
        {"C:\\Games\\Demo", "C:\\temp\\", IsLeadByte932, "C:\\Games\\Demo\\"},
        {"C:\\Games\\Demo\\", "C:\\temp\\", IsLeadByte932, "C:\\Games\\Demo\\"},
        {"C:\\\x95\x5C", "C:\\temp\\", IsLeadByte932, "C:\\\x95\x5C\\"},
        {"C:\\Caf\xE9\\", "C:\\temp\\", isLeadByte1252, "C:\\Caf\xE9\\"},
    };
    for (const Case& c : cases) {
        char folder[1024];
        ASSERT_TRUE(ChooseDataDirectory(c.installPath, c.tempPath, folder, sizeof folder, c.page));
        EXPECT_STREQ(folder, c.folder);
    }
    std::string full(1023, 'a');
    char folder[1024];
    EXPECT_FALSE(
        ChooseDataDirectory(full.c_str(), "C:\\temp\\", folder, sizeof folder, IsLeadByte932));
}

TEST(InstallRecord, KeyPathIsRefusedRatherThanCut) {
    char path[256];
    ASSERT_TRUE(BuildInstallKeyPath("Demo", path, sizeof path));
    EXPECT_STREQ(path, "SOFTWARE\\velmora\\Demo");
    ASSERT_TRUE(BuildInstallKeyPath("", path, sizeof path));
    EXPECT_STREQ(path, "SOFTWARE\\velmora\\");
    std::string longName(255 - 17, 'n');
    EXPECT_TRUE(BuildInstallKeyPath(longName.c_str(), path, sizeof path));
    longName.push_back('n');
    EXPECT_FALSE(BuildInstallKeyPath(longName.c_str(), path, sizeof path));
    EXPECT_STREQ(path, "");
}

// What the registry query left in a field of 8 bytes, and what the field holds
// afterwards. The platform's query hands back a string stored without its
// terminator as it is, also when it fills the field exactly.
TEST(InstallRecord, AValueThatDoesNotFitLeavesTheFieldEmpty) {
    struct Case {
        const char* name;
        std::string written;  // the bytes the query put into the field
        bool succeeded;
        bool isString;
        const char* kept;
    } cases[] = {
        {"with terminator", std::string("abc\0", 4), true, true, "abc"},
        {"without terminator", "abc", true, true, "abc"},
        {"filling the field with terminator", std::string("abcdefg\0", 8), true, true, "abcdefg"},
        {"one short of the field, without terminator", "abcdefg", true, true, "abcdefg"},
        {"filling the field without terminator", "abcdefgh", true, true, ""},
        {"embedded terminator", std::string("ab\0cd", 5), true, true, "ab"},
        {"empty", "", true, true, ""},
        {"too long for the field (more data)", "abcdefgh", false, true, ""},
        {"not a string", std::string("\x41\x41\x41\x41", 4), true, false, ""},
    };
    for (const Case& c : cases) {
        char field[8];
        std::memset(field, 'x', sizeof field);
        std::memcpy(field, c.written.data(), c.written.size());
        KeepValueIfItFits(field, sizeof field, {c.succeeded, c.isString, c.written.size()});
        EXPECT_STREQ(field, c.kept) << c.name;
    }
}
