// The sound object on the platform's own DirectSound. What it plays reaches
// the capture file of the audio set-up; these tests measure it there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "capture_file.h"
#include "real_device.h"
#include "core/failure_report.h"
#include "device/sound_buffer_win32.h"
#include "wave_builder.h"

namespace {

constexpr uint32_t kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// A 440 Hz sine of 16-bit mono samples at half of full scale.
std::string ToneImage(double seconds) {
    const size_t count = static_cast<size_t>(seconds * kRate);
    std::string bytes(count * 2, '\0');
    for (size_t i = 0; i < count; ++i) {
        const int16_t s = static_cast<int16_t>(16384 * std::sin(2 * kPi * 440.0 * i / kRate));
        bytes[2 * i] = static_cast<char>(s & 0xFF);
        bytes[2 * i + 1] = static_cast<char>((s >> 8) & 0xFF);
    }
    return wave_builder::PcmWave(1, kRate, 16, bytes);
}

std::vector<std::string> reports;
void SOUND_CALL Capture(int32_t, const char* text) { reports.push_back(text); }

class RealSoundTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        path_ = CaptureFilePath();
        device_ = OpenRealDevice();
    }
    static void TearDownTestSuite() {
        if (device_ != nullptr) device_->Release();
        device_ = nullptr;
    }

    void SetUp() override {
        ASSERT_NE(nullptr, device_);
        ASSERT_FALSE(path_.empty()) << "SOUND_CAPTURE_FILE is not set";
        reports.clear();
        context_.reports.SetReportCallback(Capture);
        SoundCreateInfo info = {device_, 0};
        sound_.Create(&info);
        // Whatever is written from here on belongs to this test.
        ASSERT_TRUE(WaitForCaptureFormat(path_, &format_)) << "no capture header in " << path_;
        ASSERT_EQ(2, format_.channels);
        start_ = CaptureEnd(path_);
    }
    void TearDown() override {
        sound_.Close();
        EXPECT_TRUE(reports.empty()) << reports.front();
    }

    void LoadTone(double seconds) {
        const std::string image = ToneImage(seconds);
        ASSERT_EQ(0, sound_.LoadFromMemory(image.data(), static_cast<uint32_t>(image.size())));
    }

    // Waits until the device has written ms more of sound after byte from.
    void WaitForCaptured(uint64_t from, uint32_t ms) {
        const uint64_t frameBytes = format_.channels * (format_.bits / 8);
        const uint64_t until = from + uint64_t{format_.rate} * ms / 1000 * frameBytes;
        for (int waited = 0; CaptureEnd(path_) < until; waited += 10) {
            ASSERT_LT(waited, 10000) << "the device wrote too little in 10 s";
            Sleep(10);
        }
    }

    // Plays the whole sound and waits for its end.
    void PlayToTheEnd() {
        ASSERT_EQ(0, sound_.Play());
        for (int waited = 0; sound_.IsPlaying(); waited += 20) {
            ASSERT_LT(waited, 10000) << "still playing after 10 s";
            Sleep(20);
        }
        // The mixer's last period reaches the file shortly after.
        WaitForCaptured(CaptureEnd(path_), 300);
    }

    std::vector<std::vector<float>> Captured(uint64_t from) {
        return ReadCapture(path_, format_, from);
    }

    static IDirectSound8* device_;
    static std::string path_;
    SoundContext context_;
    SoundBuffer sound_{context_};
    CaptureFormat format_;
    uint64_t start_ = 0;
};

IDirectSound8* RealSoundTest::device_ = nullptr;
std::string RealSoundTest::path_;

// The mixer writes well above this even for a quiet sound; this is silence.
constexpr float kSilence = 0.001f;

}  // namespace

TEST_F(RealSoundTest, AToneIsHeardAtItsFrequencyForItsLength) {
    LoadTone(1.0);
    PlayToTheEnd();
    const auto channels = Captured(start_);
    for (const auto& channel : channels) {
        const std::vector<float> tone = SoundingPart(channel, 0.01f);
        EXPECT_NEAR(1.0, static_cast<double>(tone.size()) / format_.rate, 0.02);
        EXPECT_NEAR(440.0, MeasureFrequency(tone, format_.rate), 2.0);
        EXPECT_NEAR(0.5f, Peak(tone), 0.05f);
    }
}

TEST_F(RealSoundTest, TheLowestVolumeIsSilent) {
    LoadTone(1.0);
    sound_.SetVolume(-10000);
    PlayToTheEnd();
    const auto channels = Captured(start_);
    // The mixer did write while the sound played: the silence is in the samples.
    ASSERT_GT(channels[0].size(), format_.rate);
    for (const auto& channel : channels) EXPECT_LT(Peak(channel), kSilence);
}

TEST_F(RealSoundTest, PanFullyLeftSilencesTheRightChannel) {
    LoadTone(1.0);
    sound_.SetPan(-10000);
    PlayToTheEnd();
    const auto channels = Captured(start_);
    const std::vector<float> left = SoundingPart(channels[0], 0.01f);
    EXPECT_NEAR(1.0, static_cast<double>(left.size()) / format_.rate, 0.02);
    EXPECT_NEAR(0.5f, Peak(left), 0.05f);
    EXPECT_LT(Peak(channels[1]), kSilence);
}

TEST_F(RealSoundTest, ALoopingSoundPlaysOnUntilStopped) {
    LoadTone(0.1);
    sound_.loop = true;
    ASSERT_EQ(0, sound_.Play());
    WaitForCaptured(start_, 1000);
    EXPECT_TRUE(sound_.IsPlaying());
    ASSERT_EQ(0, sound_.Stop());
    EXPECT_FALSE(sound_.IsPlaying());
    const uint64_t stopped = CaptureEnd(path_);
    WaitForCaptured(stopped, 500);

    const auto played = Captured(start_);
    const std::vector<float> tone = SoundingPart(played[0], 0.01f);
    // Many times the sound's own 0.1 s, without a gap.
    EXPECT_GT(tone.size(), format_.rate / 2);
    EXPECT_NEAR(440.0, MeasureFrequency(tone, format_.rate), 2.0);
    size_t quietRun = 0;
    size_t longestQuietRun = 0;
    for (float sample : tone) {
        quietRun = std::fabs(sample) < 0.01f ? quietRun + 1 : 0;
        longestQuietRun = std::max(longestQuietRun, quietRun);
    }
    EXPECT_LT(longestQuietRun, 10u);

    // After the stop only what the mixer had already written sounds; later
    // periods are silent.
    const auto after = Captured(stopped);
    const size_t mixerLag = format_.rate / 5;
    ASSERT_GT(after[0].size(), mixerLag + format_.rate / 10);
    const std::vector<float> late(after[0].begin() + mixerLag, after[0].end());
    EXPECT_LT(Peak(late), kSilence);
}
