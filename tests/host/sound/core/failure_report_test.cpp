/*
 * Checks how failures are turned into text and delivered. ResultText maps a result code to a fixed
 * text, with one shared default text for codes outside the table. FailureReports writes that text
 * and the source location, passes it to a report callback on the channel chosen by the report
 * kind, and returns the code. Every failure path also records its text as the thread's last
 * failure, which LastFailureText reads back, while diagnostics leave that record alone. The
 * fixture installs a capturing callback before each test.
 */
#include "core/failure_report.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/result_codes.h"
#include "core/result_text.h"

namespace {

struct Delivered {
    int32_t channel;
    std::string text;
};

// The callback takes no context argument, so deliveries are collected in a global that SetUp
// clears.
std::vector<Delivered> delivered;

void Capture(int32_t channel, const char* text) { delivered.push_back({channel, text}); }

class FailureReportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        delivered.clear();
        // Clearing before the callback is installed means each test sees only its own deliveries.
        reports.SetReportCallback(Capture);
    }

    FailureReports reports;
};

std::string TextOf(int32_t code) {
    char text[512];
    ResultText(code, text, sizeof text);
    return text;
}

// These 25 codes must give 25 distinct texts, none of them the default.
const int32_t kTableCodes[] = {
    result_code::kOk,
    result_code::kNoVirtualization,
    result_code::kUnsupported,
    result_code::kNoInterface,
    result_code::kGeneric,
    result_code::kNoAggregation,
    result_code::kAccessDenied,
    result_code::kOutOfMemory,
    result_code::kInvalidParam,
    result_code::kAllocated,
    result_code::kControlUnavail,
    result_code::kInvalidCall,
    result_code::kPrioLevelNeeded,
    result_code::kBadFormat,
    result_code::kNoDriver,
    result_code::kAlreadyInitialized,
    result_code::kBufferLost,
    result_code::kOtherAppHasPrio,
    result_code::kUninitialized,
    result_code::kBufferTooSmall,
    result_code::kDs8Required,
    result_code::kSendLoop,
    result_code::kBadSendBufferGuid,
    result_code::kFxUnavailable,
    result_code::kObjectNotFound,
};

}  // namespace

TEST(ResultText, EveryCodeOfTheTableHasItsOwnTextAndOthersTheDefault) {
    // Code 1 is not in the table, so its text is the default, the same text 0x12345678 gets.
    const std::string defaultText = TextOf(1);
    EXPECT_FALSE(defaultText.empty());
    EXPECT_EQ(defaultText, TextOf(0x12345678));
    std::set<std::string> texts;
    for (int32_t code : kTableCodes) {
        const std::string text = TextOf(code);
        EXPECT_NE(defaultText, text) << std::hex << code;
        // Every text in the table must stay under 256 characters.
        EXPECT_LT(text.size(), 256u) << std::hex << code;
        texts.insert(text);
    }
    EXPECT_EQ(25u, texts.size());
    EXPECT_NE(std::string::npos, TextOf(result_code::kBufferLost).find("DSERR_BUFFERLOST"));
}

TEST(ResultText, CutsToTheSizeAndReturnsIt) {
    char text[8];
    std::memset(text, 'x', sizeof text);
    // With a size of 6, five characters and the terminator are written and 6 is returned. text[6]
    // keeps its 'x', which shows nothing is written past the size.
    EXPECT_EQ(6u, ResultText(result_code::kGeneric, text, 6));
    EXPECT_EQ(5u, std::strlen(text));
    EXPECT_EQ('x', text[6]);
}

TEST_F(FailureReportTest, SuccessIsSilent) {
    // A code of 0 is returned unchanged, and neither kind of report delivers anything.
    EXPECT_EQ(0, reports.ReportFailure(0, {"a.cpp", 10, ReportKind::kMessageBox}));
    EXPECT_EQ(0, reports.ReportFailure(0, {"a.cpp", 10, ReportKind::kDebugOutput}));
    EXPECT_TRUE(delivered.empty());
}

// Failures come back unchanged. The report kind picks the channel, and the text starts with the
// code's text, followed by the file and then the line.
TEST_F(FailureReportTest, FailuresAreShownWithTextThenLocationAndReturned) {
    EXPECT_EQ(result_code::kNoVirtualization,
              reports.ReportFailure(result_code::kNoVirtualization,
                                    {"sound_buffer.cpp", 261, ReportKind::kMessageBox}));
    EXPECT_EQ(1, reports.ReportFailure(1, {"x.cpp", 7, ReportKind::kMessageBox}));
    EXPECT_EQ(
        result_code::kBufferLost,
        reports.ReportFailure(result_code::kBufferLost, {"s3d.cpp", 41, ReportKind::kDebugOutput}));
    ASSERT_EQ(3u, delivered.size());

    EXPECT_EQ(kSoundReportMessageBox, delivered[0].channel);
    const std::string& first = delivered[0].text;
    EXPECT_EQ(0u, first.find(TextOf(result_code::kNoVirtualization)));
    EXPECT_NE(std::string::npos, first.find("sound_buffer.cpp"));
    EXPECT_NE(std::string::npos, first.find("261"));
    EXPECT_LT(first.find("sound_buffer.cpp"), first.find("261"));

    // Code 1 is not in the table, yet it is still reported, using the default text.
    EXPECT_EQ(0u, delivered[1].text.find(TextOf(1)));
    EXPECT_EQ(kSoundReportDebugOutput, delivered[2].channel);
    EXPECT_NE(std::string::npos, delivered[2].text.find("41"));
}

// ReportSystemError returns the system error code it was given. The site constant carries the file
// and line that must follow the code in the text.
TEST_F(FailureReportTest, AFailedSystemCallIsShownWithItsErrorCodeThenLocation) {
    EXPECT_EQ(5u, reports.ReportSystemError(5, report_site::kStreamThreadTerminate));
    ASSERT_EQ(1u, delivered.size());
    EXPECT_EQ(kSoundReportMessageBox, delivered[0].channel);
    const std::string& text = delivered[0].text;
    const size_t code = text.find("(エラー コード 5)");
    EXPECT_NE(std::string::npos, code);
    EXPECT_LT(code, text.find("sound_buffer.cpp (838 行目)"));
}

// The 1000-character file name fills the 255-character location area, so the line number 12 is
// lost. The whole text still fits in 511 characters.
TEST_F(FailureReportTest, ALongFileNameIsCutAndTheTextStaysInItsArea) {
    const std::string longName(1000, 'f');
    char message[kMessageAreaSize];
    ComposeFailureText(result_code::kGeneric, 12, longName.c_str(), message);
    const std::string text = message;
    EXPECT_EQ(0u, text.find(TextOf(result_code::kGeneric)));
    EXPECT_LE(text.size(), 511u);
    // The location area holds 255 characters, so the line number is cut off.
    EXPECT_EQ(std::string::npos, text.find("12"));
    const size_t names = text.find("ffff");
    ASSERT_NE(std::string::npos, names);
    EXPECT_LT(text.size() - names, 255u);
}

// Each of the four failure paths must deliver exactly one text and leave that same text as the
// last failure. WriteDiagnostic must leave the last failure unchanged.
TEST_F(FailureReportTest, EveryFailureIsTheThreadsLastFailureAndADiagnosticIsNot) {
    const std::function<void()> failures[] = {
        [this] { reports.ReportFailure(result_code::kGeneric, report_site::kWaveCreateBuffer); },
        [this] { reports.ReportFailure(result_code::kGeneric, report_site::kSetAll3DParameters); },
        [this] { reports.ReportSystemError(5, report_site::kStreamThreadExitCode); },
        [this] {
            try {
                // The exception is caught here so the loop can check what was delivered before the
                // throw.
                reports.ThrowSoundException(report_site::kNoFreeSource, "no slot ", 6);
            } catch (const SoundException&) {
            }
        },
    };
    for (const auto& fail : failures) {
        delivered.clear();
        fail();
        ASSERT_EQ(1u, delivered.size());
        EXPECT_EQ(delivered[0].text, LastFailureText());
    }
    const std::string last = LastFailureText();
    reports.WriteDiagnostic("a set loaded on demand");
    EXPECT_EQ(last, LastFailureText());
}

namespace {
std::vector<std::string> readInCallback;
void ReadLastFailure(int32_t, const char*) { readInCallback.push_back(LastFailureText()); }
FailureReports* nested = nullptr;
// nested is cleared before the second report, so the callback it triggers returns at once and only
// one nested failure happens.
void FailAgain(int32_t, const char*) {
    if (nested == nullptr) return;
    FailureReports* reports = nested;
    nested = nullptr;
    reports->ReportFailure(result_code::kBufferLost, report_site::kStreamLock);
}
}  // namespace

// The text read inside the callback already equals the failure being reported. After a nested
// kBufferLost report inside the callback, the outer caller still reads the kGeneric text.
TEST_F(FailureReportTest, TheCallbackReadsTheFailureItIsCalledForAndTheCallerItsOwn) {
    reports.SetReportCallback(ReadLastFailure);
    readInCallback.clear();
    reports.ReportFailure(result_code::kGeneric, report_site::kWaveCreateBuffer);
    ASSERT_EQ(1u, readInCallback.size());
    EXPECT_EQ(std::string(LastFailureText()), readInCallback[0]);
    EXPECT_EQ(0u, readInCallback[0].find(TextOf(result_code::kGeneric)));
    // A callback that fails again: the caller still reads its own failure.
    reports.SetReportCallback(FailAgain);
    nested = &reports;
    reports.ReportFailure(result_code::kGeneric, report_site::kWaveCreateBuffer);
    EXPECT_EQ(0u, std::string(LastFailureText()).find(TextOf(result_code::kGeneric)));
}
