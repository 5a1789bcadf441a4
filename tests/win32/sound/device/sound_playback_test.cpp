/*
 * Tests SoundBuffer's playback controls against the fixture's fake device, which records each
 * device call as text such as "Buffer1.SetVolume(-1200)". Each test loads a sound, clears the
 * recorder and compares the calls that follow with the expected list, so only the operation under
 * test is checked. Fields such as halted, playing, volume and pan are read directly after each
 * call. The fake buffer's playCursor is set by hand to stand for how far the device has played.
 */
#include <gtest/gtest.h>

#include "sound_test_fixture.h"

namespace {
// One second of silent 16-bit samples (44100 zero samples), shared by the tests that need a loaded
// sound but not its content.
const std::string kImage = Wave16(std::vector<int16_t>(44100, 0));
}

TEST_F(SoundTest, PlayRewindsAppliesTheSettingsInOrderAndLoopsWhenAsked) {
    SoundBuffer sound(context);
    Load(sound, kImage);
    sound.SetVolume(-1200);
    sound.SetPan(-300);
    sound.SetFrequency(22050);
    // The setters already sent their own calls, so clearing here leaves only Play's calls: a
    // rewind to 0, the stored volume, pan and frequency applied again, then Play.
    recorder.calls.clear();
    EXPECT_EQ(0, sound.Play());
    EXPECT_EQ((std::vector<std::string>{"Buffer1.SetCurrentPosition(0)", "Buffer1.SetVolume(-1200)",
                                        "Buffer1.SetPan(-300)", "Buffer1.SetFrequency(22050)",
                                        "Buffer1.Play(0)"}),
              recorder.calls);
    EXPECT_FALSE(sound.halted);

    // All four combinations are tried: the play flag is 1 when either loop or streaming is set,
    // and 0 only when both are false.
    for (bool loop : {false, true}) {
        for (bool streaming : {false, true}) {
            recorder.calls.clear();
            sound.loop = loop;
            sound.streaming = streaming;
            sound.Play();
            EXPECT_EQ(loop || streaming ? "Buffer1.Play(1)" : "Buffer1.Play(0)",
                      recorder.calls.back());
        }
    }
}

TEST_F(SoundTest, ValuesAreClampedAndRememberedAsTheyWereApplied) {
    SoundBuffer sound(context);
    Load(sound, kImage);
    // Each case names the device call with the clamped value and the value the chosen member holds
    // afterwards. Volume is sent clamped but stored as asked (500 stays 500), while pan is stored
    // clamped too.
    const struct {
        int (*apply)(SoundBuffer&);
        const char* call;
        int32_t stored;
        int32_t SoundBuffer::*field;
    } cases[] = {
        {[](SoundBuffer& s) { return s.SetVolume(500); }, "SetVolume(0)", 500,
         &SoundBuffer::volume},
        {[](SoundBuffer& s) { return s.SetVolume(-20000); }, "SetVolume(-10000)", -20000,
         &SoundBuffer::volume},
        {[](SoundBuffer& s) { return s.SetPan(12000); }, "SetPan(10000)", 10000, &SoundBuffer::pan},
        {[](SoundBuffer& s) { return s.SetPan(-12000); }, "SetPan(-10000)", -10000,
         &SoundBuffer::pan},
    };
    for (const auto& c : cases) {
        recorder.calls.clear();
        EXPECT_EQ(0, c.apply(sound)) << c.call;
        EXPECT_EQ(std::vector<std::string>{std::string("Buffer1.") + c.call}, recorder.calls);
        EXPECT_EQ(c.stored, sound.*c.field) << c.call;
    }
    // 50 is raised to 100, 150000 is lowered to 100000, and 0 passes unchanged; the frequency
    // member keeps the applied value.
    const struct {
        uint32_t requested, applied;
    } frequencies[] = {{50, 100}, {0, 0}, {150000, 100000}, {44100, 44100}};
    for (const auto& f : frequencies) {
        recorder.calls.clear();
        EXPECT_EQ(0, sound.SetFrequency(f.requested));
        EXPECT_EQ(
            std::vector<std::string>{"Buffer1.SetFrequency(" + std::to_string(f.applied) + ")"},
            recorder.calls);
        EXPECT_EQ(f.applied, sound.frequency);
    }
    EXPECT_TRUE(deliveredReports.empty());
}

TEST_F(SoundTest, AVolumeSetBeforeLoadingIsUsedAtTheFirstPlayButAPanIsNot) {
    SoundBuffer sound(context);
    SoundCreateInfo info = Info();
    sound.Create(&info);
    // Before loading there is no device buffer, so each setter returns 1. At the first Play only
    // the volume is applied as stored; pan and frequency are sent as 0.
    EXPECT_EQ(1, sound.SetVolume(-2500));
    EXPECT_EQ(1, sound.SetPan(4000));
    EXPECT_EQ(1, sound.SetFrequency(30000));
    ASSERT_EQ(0, sound.LoadFromMemory(kImage.data(), 0));
    recorder.calls.clear();
    sound.Play();
    EXPECT_EQ(1u, recorder.CallsWith("SetVolume(-2500)").size());
    EXPECT_EQ(1u, recorder.CallsWith("SetPan(0)").size());
    EXPECT_EQ(1u, recorder.CallsWith("SetFrequency(0)").size());
}

TEST_F(SoundTest, A3DSoundRefusesPanAndPlaysAtAPlaceInTheScene) {
    SoundBuffer notReady(context);
    SoundCreateInfo info = Info(true);
    notReady.Create(&info);
    // Without a loaded buffer PlayAt returns 1, yet the position is still stored in the 3D
    // parameters.
    EXPECT_EQ(1, notReady.PlayAt(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(2.0f, notReady.params3D().vPosition.y);

    SoundBuffer sound(context);
    Load(sound, kImage, true);
    recorder.calls.clear();
    // A 3D sound refuses pan with 1 and sends no call, so pan stays 0.
    EXPECT_EQ(1, sound.SetPan(500));
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_EQ(0, sound.PlayAt(4.0f, 5.0f, -6.0f));
    // The whole position is set in one SetAllParameters call before Play.
    EXPECT_EQ(recorder.calls.front(), "Buffer1/3D.SetAllParameters(4,5,-6;0)");
    EXPECT_EQ(recorder.calls.back(), "Buffer1.Play(0)");
    EXPECT_TRUE(recorder.CallsWith("SetPan").empty());
    EXPECT_EQ(-6.0f, LastBuffer().params3D.vPosition.z);
    EXPECT_EQ(0, sound.pan);
}

TEST_F(SoundTest, PlayAtPansFromXAlone) {
    SoundBuffer sound(context);
    Load(sound, kImage);
    const struct {
        float x, y, z;
        const char* pan;
    } cases[] = {{160.0f, 0.0f, 0.0f, "SetPan(5000)"},
                 {160.0f, -90.0f, 42.0f, "SetPan(5000)"},
                 {-320.0f, 1.0f, 1.0f, "SetPan(-10000)"},
                 {900.0f, 0.0f, 0.0f, "SetPan(10000)"},
                 {0.0f, 7.0f, 0.0f, "SetPan(0)"}};
    // The cases fit pan = x * 10000 / 320, clamped to ±10000: 160 gives 5000, and 900 would give
    // 28125, so it is clamped. y and z never change the pan.
    for (const auto& c : cases) {
        recorder.calls.clear();
        EXPECT_EQ(0, sound.PlayAt(c.x, c.y, c.z));
        EXPECT_EQ(2u, recorder.CallsWith(c.pan).size()) << c.x;  // PanFromX, then Play
    }
}

TEST_F(SoundTest, PauseKeepsThePlaceAndStopRewinds) {
    SoundBuffer sound(context);
    Load(sound, kImage);
    sound.Play();
    EXPECT_TRUE(sound.IsPlaying());
    EXPECT_TRUE(sound.playing);
    // Pause must send only Stop, so the cursor moved here is still 400 afterwards.
    LastBuffer().playCursor = 400;
    recorder.calls.clear();
    EXPECT_EQ(0, sound.Pause());
    EXPECT_EQ(std::vector<std::string>{"Buffer1.Stop"}, recorder.calls);
    EXPECT_TRUE(sound.halted);
    EXPECT_FALSE(sound.playing);
    EXPECT_EQ(400u, LastBuffer().playCursor);

    sound.Play();
    EXPECT_FALSE(sound.halted);
    recorder.calls.clear();
    EXPECT_EQ(0, sound.Stop());
    EXPECT_EQ((std::vector<std::string>{"Buffer1.Stop", "Buffer1.SetCurrentPosition(0)"}),
              recorder.calls);
    EXPECT_TRUE(sound.halted);
    EXPECT_FALSE(sound.IsPlaying());
    EXPECT_FALSE(sound.streamState().stopRequest);
    // A streaming sound's Stop also raises stopRequest in the stream state.
    sound.streaming = true;
    sound.Stop();
    EXPECT_TRUE(sound.streamState().stopRequest);
}

TEST_F(SoundTest, PositionIsInMillisecondsAndAStreamReportsItsOwn) {
    SoundBuffer sound(context);
    Load(sound, wave_builder::PcmWave(2, 44100, 16, std::string(176400, '\0')));
    // 16-bit stereo at 44100 Hz is 176400 bytes a second, so a cursor of 88200 bytes is 500 ms. A
    // stream instead reports from streamPosition: 17640 bytes is 100 ms.
    LastBuffer().playCursor = 88200;
    EXPECT_EQ(500, sound.GetPosition());
    sound.streaming = true;
    sound.streamState().streamPosition = 17640;
    EXPECT_EQ(100, sound.GetPosition());

    // A slow format far into its buffer: beyond the range of the result, it
    // stays at the largest value instead of turning negative.
    SoundBuffer slow(context);
    Load(slow, wave_builder::PcmWave(1, 100, 8, std::string(100, '\x80')));
    // At 100 bytes a second, 0xFFFFFFF0 bytes is about 42.9 million seconds, far past 2147483647
    // ms.
    LastBuffer().playCursor = 0xFFFFFFF0;
    EXPECT_EQ(2147483647, slow.GetPosition());
}

TEST_F(SoundTest, LevelIsReadFromTheSamplesAtTheCursorWhilePlaying) {
    std::vector<int16_t> values(44100, 0);
    values[100] = -16384;
    values[100 + 441] = 32767;
    values[44099] = 8192;
    SoundBuffer sound(context);
    Load(sound, Wave16(values));
    EXPECT_EQ(0.0f, sound.GetLevel(0));  // not playing: nothing is measured
    sound.Play();
    // Cursor 200 bytes is sample 100 (-16384), giving 0.5. GetLevel(10) looks 10 ms further, 441
    // samples on, to sample 541 (32767). Cursor 88198 is sample 44099 (8192), giving 0.25. One ms
    // past it is beyond the data, which gives 0.
    LastBuffer().playCursor = 200;
    EXPECT_FLOAT_EQ(0.5f, sound.GetLevel(0));
    EXPECT_FLOAT_EQ(32767.0f / 32768, sound.GetLevel(10));
    LastBuffer().playCursor = 88198;
    EXPECT_FLOAT_EQ(0.25f, sound.GetLevel(0));
    EXPECT_EQ(0.0f, sound.GetLevel(1));

    SoundBuffer silent8(context);
    // 8-bit silence is 0x80, the middle of the range, so it measures as level 0.
    Load(silent8, wave_builder::PcmWave(1, 8000, 8, std::string(800, '\x80')));
    silent8.Play();
    EXPECT_EQ(0.0f, silent8.GetLevel(5));
}
