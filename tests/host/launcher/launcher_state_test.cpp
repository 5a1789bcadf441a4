/*
 * Keeps three switches, news refresh at start, full screen and hardware check, as one byte each in
 * a small file. ReadStateFile takes the first three bytes as they are, and a short, empty or
 * missing file reads as zero. WriteStateFile writes exactly three bytes, each 0 or 1, and returns
 * false when the file cannot be opened.
 */
#include "base/launcher_state.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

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

// Bytes past the third are ignored, and non-zero bytes such as 0xff and 0x80 are kept as read
// rather than reduced to 1.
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
    // OR-ing the three fields checks in one comparison that each is zero.
    EXPECT_EQ(missing.refreshNewsAtStart | missing.fullScreen | missing.hardwareCheck, 0);
}

TEST(LauncherState, WritesExactlyThreeNormalisedBytes) {
    std::string path = TempPath("launchar_write.dat");
    // Old content longer than three bytes shows that the write replaces the file rather than
    // overwriting only its start.
    WriteBytes(path, "longer old content");
    ASSERT_TRUE(WriteStateFile(path.c_str(), LauncherState{2, 0, 1}));
    EXPECT_EQ(ReadBytes(path), std::string("\1\0\1", 3));
    std::remove(path.c_str());
    // The folder does not exist, so the file cannot be created and the write reports false.
    EXPECT_FALSE(WriteStateFile((TempPath("no-such-folder") + "/x/launchar.dat").c_str(),
                                LauncherState{1, 1, 1}));
}
