// Streams on the platform's own DirectSound, whose output reaches the capture
// file: what is heard must be the clip itself, sample for sample in shape,
// without a gap, a repeat or a stale half, streamed as well as whole. The
// device mixes faster than real time, which leaves the stream thread less
// time for each refill, not more.
#include <gtest/gtest.h>

#include "capture_file.h"
#include "real_device.h"
#include "core/failure_report.h"
#include "device/vorbis_sound_win32.h"
#include "ogg_builder.h"
#include "test_support.h"
#include "wave_builder.h"

namespace {

// The capture's own rate, so that the mixer does not resample the clips.
constexpr int kRate = 48000;

std::vector<std::string> reports;
void SOUND_CALL Capture(int32_t, const char* text) { reports.push_back(text); }

// The channels of interleaved 16-bit stereo bytes, at full scale 1.0.
std::vector<std::vector<float>> Channels(const std::string& bytes) {
    std::vector<std::vector<float>> channels(2);
    const int16_t* samples = reinterpret_cast<const int16_t*>(bytes.data());
    for (size_t i = 0; i + 1 < bytes.size() / 2; i += 2) {
        channels[0].push_back(samples[i] / 32768.0f);
        channels[1].push_back(samples[i + 1] / 32768.0f);
    }
    return channels;
}

class RealStreamTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { device_ = OpenRealDevice(); }
    static void TearDownTestSuite() {
        if (device_ != nullptr) device_->Release();
        device_ = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(nullptr, device_);
        path_ = CaptureFilePath();
        ASSERT_FALSE(path_.empty()) << "SOUND_CAPTURE_FILE is not set";
        reports.clear();
        context.reports.SetReportCallback(Capture);
        ASSERT_TRUE(WaitForCaptureFormat(path_, &format_)) << "no capture header in " << path_;
        ASSERT_EQ(2, format_.channels);
        ASSERT_EQ(static_cast<uint32_t>(kRate), format_.rate);
    }
    void TearDown() override {
        EXPECT_TRUE(reports.empty()) << (reports.empty() ? "" : reports.front());
    }

    // Plays sound from its start to its end (or, looping, for seconds) and
    // returns what the device wrote meanwhile.
    std::vector<std::vector<float>> PlayAndCapture(SoundBuffer& sound, double seconds) {
        const uint64_t start = CaptureEnd(path_);
        EXPECT_EQ(0, sound.Play());
        const uint64_t frameBytes = format_.channels * format_.bits / 8;
        const uint64_t wanted = static_cast<uint64_t>((seconds + 0.3) * kRate) * frameBytes;
        const DWORD began = GetTickCount();
        // Until the sound has ended and the mixer has written on past it.
        while ((sound.IsPlaying() && !sound.loop) || CaptureEnd(path_) < start + wanted) {
            if (GetTickCount() - began > 20000) {
                ADD_FAILURE() << "the sound did not end";
                break;
            }
            Sleep(10);
        }
        sound.Stop();
        return ReadCapture(path_, format_, start);
    }

    void ExpectHeardAs(const std::vector<std::vector<float>>& captured, const std::string& pcm) {
        const auto reference = Channels(pcm);
        for (int c = 0; c < 2; ++c) {
            EXPECT_GE(Likeness(captured[c], reference[c], 0.02f, 64), 0.99) << "channel " << c;
        }
    }

    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = folder_ / name;
        EXPECT_TRUE(test::WriteFileBytes(path, bytes));
        return path;
    }

    static IDirectSound8* device_;
    std::string path_;
    CaptureFormat format_;
    test::ScratchFolder folder_{"real_stream"};
    SoundContext context;
};

IDirectSound8* RealStreamTest::device_ = nullptr;

}  // namespace

TEST_F(RealStreamTest, ClipsSoundAsTheirSamplesStreamedAndWhole) {
    const std::vector<int16_t> sweep = ogg_builder::Sweep(2, kRate, 1.0);
    const std::string wavePcm = ogg_builder::Bytes(sweep);
    const std::string wave = wave_builder::PcmWave(2, kRate, 16, wavePcm);
    const std::string ogg = ogg_builder::Encode(sweep, 2, kRate, 0.6f);
    const std::string oggPcm = ogg_builder::Decode(ogg);
    const struct {
        const char* name;
        bool isOgg;
        bool streamed;
    } cases[] = {
        {"wave streamed", false, true},
        {"wave whole", false, false},
        {"Ogg Vorbis streamed", true, true},
        {"Ogg Vorbis whole", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VorbisSound vorbis(context);
        SoundBuffer plain(context);
        SoundBuffer& sound = c.isOgg ? static_cast<SoundBuffer&>(vorbis) : plain;
        SoundCreateInfo info = {device_, 0};
        sound.Create(&info);
        sound.SetStreaming(c.streamed);
        ASSERT_EQ(
            0, sound.Load(Write(c.isOgg ? "clip.ogg" : "clip.wav", c.isOgg ? ogg : wave).c_str()));
        ExpectHeardAs(PlayAndCapture(sound, 1.0), c.isOgg ? oggPcm : wavePcm);
        sound.Close();
    }
}

TEST_F(RealStreamTest, ALoopingStreamLoopsWithoutAGap) {
    const std::string ogg = ogg_builder::Encode(ogg_builder::Sweep(2, kRate, 0.7), 2, kRate, 0.6f);
    const std::string pcm = ogg_builder::Decode(ogg);
    VorbisSound sound(context);
    SoundCreateInfo info = {device_, 0};
    sound.Create(&info);
    sound.SetStreaming(true);
    sound.loop = true;
    ASSERT_EQ(0, sound.Load(Write("loop.ogg", ogg).c_str()));
    const auto captured = PlayAndCapture(sound, 1.8);
    // Twice round and a little more, each turn straight after the last.
    ExpectHeardAs(captured, pcm + pcm + pcm.substr(0, pcm.size() / 4));
    sound.Close();
}
