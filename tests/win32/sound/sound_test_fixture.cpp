/*
 * Records every report of the test's context into deliveredReports through Capture, which appends
 * the channel, the text and the calling thread under reportsLock and then wakes WaitForReports.
 * Reports() and WaitForReports() read under that same lock, so a stream thread's reports can be
 * read while it runs. HoldReportsOfOtherThreads and ReleaseHeldReports close and open one
 * manual-reset event that Capture waits on for reports from threads other than the test's. SetUp
 * must run first: it makes that event, notes the test thread, clears old reports and installs the
 * callback; TearDown releases any held thread and removes the callback.
 */
#include "sound_test_fixture.h"

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

std::vector<DeliveredReport> deliveredReports;

namespace {

std::mutex reportsLock;
std::condition_variable reported;
DWORD testThread = 0;
std::atomic<bool> holding{false};
std::atomic<int> held{0};
// Manual-reset: set, it lets every held report go on.
HANDLE releaseHeld = nullptr;

void SOUND_CALL Capture(int32_t channel, const char* text) {
    {
        std::lock_guard<std::mutex> lock(reportsLock);
        deliveredReports.push_back({channel, text, GetCurrentThreadId()});
    }
    // Notified after the lock is dropped, so a woken WaitForReports can take reportsLock at once
    // and see the new entry.
    reported.notify_all();
    // Held without any lock, so that a thread terminated here leaves none
    // behind.
    if (holding && GetCurrentThreadId() != testThread) {
        ++held;
        WaitForSingleObject(releaseHeld, INFINITE);
        --held;
    }
}

}  // namespace

std::vector<DeliveredReport> Reports() {
    std::lock_guard<std::mutex> lock(reportsLock);
    return deliveredReports;
}

bool WaitForReports(size_t count, DWORD timeoutMs) {
    std::unique_lock<std::mutex> lock(reportsLock);
    // The predicate is checked before waiting too, so reports that came before the call count at
    // once.
    return reported.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return deliveredReports.size() >= count; });
}

void CaptureReports(SoundContext& context) { context.reports.SetReportCallback(Capture); }

void HoldReportsOfOtherThreads() {
    // Reset before holding is set, so a thread that sees holding true never finds the event still
    // set from an earlier release.
    ResetEvent(releaseHeld);
    holding = true;
}

int HeldReports() { return held; }

void ReleaseHeldReports() {
    // Cleared first so new reports skip the wait; the event then frees those already waiting.
    holding = false;
    SetEvent(releaseHeld);
}

void SoundTest::SetUp() {
    // Made once for the whole run, manual-reset and initially set, so no report blocks until
    // HoldReportsOfOtherThreads resets it.
    if (releaseHeld == nullptr) releaseHeld = CreateEventA(nullptr, TRUE, TRUE, nullptr);
    testThread = GetCurrentThreadId();
    deliveredReports.clear();
    CaptureReports(context);
}

void SoundTest::TearDown() {
    ReleaseHeldReports();
    context.reports.SetReportCallback(nullptr);
}

void SoundTest::Load(SoundBuffer& sound, const std::string& image, bool use3D) {
    SoundCreateInfo info = Info(use3D);
    ASSERT_EQ(0, sound.Create(&info));
    ASSERT_EQ(0, sound.LoadFromMemory(image.data(), static_cast<uint32_t>(image.size())));
    ASSERT_TRUE(sound.IsReady());
}

std::string SoundTest::At(const char* file, int32_t line) {
    return std::string(file) + " (" + std::to_string(line) + " 行目)";
}

std::vector<int32_t> SoundTest::ReportedLines(const char* file) {
    std::vector<int32_t> lines;
    const std::string prefix = std::string(file) + " (";
    for (const DeliveredReport& report : Reports()) {
        const size_t at = report.text.find(prefix);
        if (at != std::string::npos) {
            // Parses the digits after "file (", the form At writes; text "a.cpp (12 ..." gives 12.
            lines.push_back(std::atoi(report.text.c_str() + at + prefix.size()));
        }
    }
    return lines;
}

std::string Wave16(const std::vector<int16_t>& samples) {
    std::string bytes(samples.size() * 2, '\0');
    for (size_t i = 0; i < samples.size(); ++i) {
        // Low byte first: the sample -2 (0xFFFE) becomes the bytes 0xFE, 0xFF.
        bytes[2 * i] = static_cast<char>(samples[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>((samples[i] >> 8) & 0xFF);
    }
    return wave_builder::PcmWave(1, 44100, 16, bytes);
}

std::string PatternBytes(size_t count) {
    std::string bytes(count, '\0');
    // Only the low byte is kept: i = 1 gives 7, and i = 251 gives 1757 + 1 = 1758, stored as 222.
    for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251 + i / 65521);
    return bytes;
}
