#pragma once
// A fake device, the reports the library made, and wave images for the
// sound object tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/failure_report.h"
#include "core/sound_context.h"
#include "device/game_boundary_win32.h"
#include "device/sound_buffer_win32.h"
#include "device/vorbis_sound_win32.h"
#include "fake_direct_sound.h"
#include "wave_builder.h"

struct DeliveredReport {
    int32_t channel;
    std::string text;
    // The thread that made the report.
    DWORD thread;
};

// Every report made since the running test started. A stream thread reports
// too: while one runs, read them through Reports() and WaitForReports().
extern std::vector<DeliveredReport> deliveredReports;
std::vector<DeliveredReport> Reports();
// Waits until count reports have been made; false after timeoutMs.
bool WaitForReports(size_t count, DWORD timeoutMs = 5000);

// Sends the reports of context to deliveredReports.
void CaptureReports(SoundContext& context);

// From now on to the end of the test, a report made on another thread than
// the test's (a stream thread's) blocks that thread until released, as a
// message box does.
void HoldReportsOfOtherThreads();
// Reports that are blocking their threads now.
int HeldReports();
void ReleaseHeldReports();

class SoundTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    SoundCreateInfo Info(bool use3D = false) { return {&device, static_cast<uint8_t>(use3D)}; }
    // Creates sound on the fake device and loads image into it.
    void Load(SoundBuffer& sound, const std::string& image, bool use3D = false);
    fake::Buffer& LastBuffer() { return *recorder.buffers.back(); }

    // The location text of a report from line of file.
    static std::string At(const char* file, int32_t line);
    // Lines of the reports made so far whose text names file.
    static std::vector<int32_t> ReportedLines(const char* file);

    // The library-wide values of the test's sounds; its reports come to
    // deliveredReports.
    SoundContext context;
    fake::Recorder recorder;
    fake::Device device{recorder};

  private:
    // The tests call the sound objects as the library's own code does, so
    // that a raise arrives here as a C++ exception. What the game receives
    // is tested apart (game_boundary_test.cpp and the test game).
    game_boundary::Entered insideLibrary_;
};

// 16-bit mono at 44100 Hz holding these samples.
std::string Wave16(const std::vector<int16_t>& samples);

// count bytes in which no stretch repeats an earlier one nearby, so that a
// shifted, repeated or stale piece of a buffer shows.
std::string PatternBytes(size_t count);
