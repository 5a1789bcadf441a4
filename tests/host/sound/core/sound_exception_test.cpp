/*
 * Checks ThrowSoundException. It composes the failure's file, line, message and optional value
 * into a shared exception record, sends that text to the debug-output channel, and then throws the
 * record.
 */
#include "core/failure_report.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<std::string> traced;

void Capture(int32_t channel, const char* text) {
    // Only texts on the debug-output channel are kept, which is where the exception text is
    // traced.
    if (channel == kSoundReportDebugOutput) traced.push_back(text);
}

class SoundExceptionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        traced.clear();
        reports.SetReportCallback(Capture);
    }

    // Returns a copy of what was thrown. If nothing is thrown, the test fails and an empty
    // exception is returned.
    SoundException Raise(int32_t line, const char* message) {
        try {
            reports.ThrowSoundException({"table.cpp", line, ReportKind::kRaise}, message);
        } catch (const SoundException& e) {
            return e;
        }
        ADD_FAILURE() << "nothing thrown";
        return {};
    }

    FailureReports reports;
};

}  // namespace

TEST_F(SoundExceptionTest, ComposesFileLineMessageAndValueAndTracesBeforeThrowing) {
    SoundException caught{};
    try {
        reports.ThrowSoundException({"sound_table.cpp", 198, ReportKind::kRaise},
                                    "no free source slot, slots: ", 6);
    } catch (const SoundException& e) {
        caught = e;
    }
    const std::string text = caught.text;
    const size_t file = text.find("sound_table.cpp\n");
    ASSERT_NE(std::string::npos, file);
    // Some heading comes before the file name, and more text follows the value.
    EXPECT_GT(file, 0u);  // the heading comes first
    const size_t line = text.find("198\nno free source slot, slots: 6", file);
    ASSERT_NE(std::string::npos, line);
    EXPECT_NE(text.size(), line + std::strlen("198\nno free source slot, slots: 6"));
    ASSERT_EQ(1u, traced.size());
    EXPECT_EQ(text, traced[0]);
    // The caught exception matches the shared record byte for byte, and its header bytes are all
    // zero.
    EXPECT_EQ(0, std::memcmp(&caught, &reports.sharedException(), sizeof caught));
    for (unsigned char byte : caught.header) EXPECT_EQ(0, byte);
}

TEST_F(SoundExceptionTest, WithoutAValueTheTextEndsWithTheMessage) {
    const std::string text = Raise(244, "not a wave image").text;
    EXPECT_EQ(text.size() - std::strlen("244\nnot a wave image"),
              text.find("244\nnot a wave image"));
}

// The second raise must leave no byte of the first text. Every byte after its terminator, up to
// the end of the array, is zero.
TEST_F(SoundExceptionTest, ASecondRaiseKeepsNothingOfTheFirst) {
    const std::string longMessage(1500, 'L');
    Raise(50, longMessage.c_str());
    const SoundException second = Raise(51, "short");
    const size_t length = std::strlen(second.text);
    EXPECT_EQ(std::string::npos, std::string(second.text).find('L'));
    for (size_t i = length; i < sizeof second.text; ++i) ASSERT_EQ('\0', second.text[i]) << i;
}

TEST_F(SoundExceptionTest, ALongTextIsCutAt2047AndTerminated) {
    const std::string longMessage(5000, 'm');
    const SoundException e = Raise(243, longMessage.c_str());
    // 5000 characters are cut to 2047, with the terminator at byte 2047 and message text up to
    // byte 2046.
    EXPECT_EQ(2047u, strnlen(e.text, sizeof e.text));
    EXPECT_EQ('m', e.text[2046]);
}
