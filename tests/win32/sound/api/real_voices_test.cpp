// Voices of one item on the platform's DirectSound: 32 of them sound together
// and the capture file holds their sum.
#include <windows.h>

#include <gtest/gtest.h>

#include "api/sound_api_win32.h"
#include "capture_file.h"
#include "test_support.h"
#include "wave_builder.h"

TEST(RealVoices, ThirtyTwoVoicesOfOneItemSoundAsTheirSum) {
    const std::string path = CaptureFilePath();
    ASSERT_FALSE(path.empty()) << "SOUND_CAPTURE_FILE is not set";
    SoundLibrary library;
    AttachEntries(&library);
    SoundApi* api = GetSoundApi();
    api->SetFailureMode(kSoundFailuresReturn);
    ASSERT_EQ(0, api->CreateDevice(GetDesktopWindow())) << api->GetLastFailureText();
    ASSERT_EQ(0, api->CreatePools(1, 32));
    ASSERT_EQ(0, api->CreateAll(false));
    // One second of a constant value: voices started at slightly different
    // moments still add up to a plateau of their sum.
    test::ScratchFolder folder("real_voices");
    const int16_t value = 500;
    std::string samples;
    for (int i = 0; i < 44100; ++i) samples += wave_builder::U16(static_cast<uint16_t>(value));
    ASSERT_TRUE(
        test::WriteFileBytes(folder / "level.wav", wave_builder::PcmWave(1, 44100, 16, samples)));
    ASSERT_EQ(0, api->AddSoundSet((folder / "level.wav").c_str(), 1, nullptr, true));

    CaptureFormat format;
    ASSERT_TRUE(test::WaitUntil([&] { return ReadCaptureFormat(path, &format); }, 3000));
    const uint64_t from = CaptureEnd(path);
    std::vector<VoiceHandle> voices(32, VoiceHandle(api));
    for (VoiceHandle& voice : voices) ASSERT_EQ(0, voice.Start(1, 0));
    for (VoiceHandle& voice : voices) EXPECT_TRUE(voice.IsValid());
    // A quarter of a second of the mix.
    const uint64_t enough = from + format.rate / 4 * format.channels * (format.bits / 8);
    ASSERT_TRUE(test::WaitUntil([&] { return CaptureEnd(path) > enough; }, 5000));
    const auto channels = ReadCapture(path, format, from);
    const float one = value / 32768.0f;
    EXPECT_NEAR(32 * one, Peak(channels[0]), 2 * one);
    api->Shutdown();
    AttachEntries(nullptr);
}
