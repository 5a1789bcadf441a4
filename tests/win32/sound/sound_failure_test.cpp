// Every checked DirectSound call: a failure is reported with the line that
// the player's message box names, and the operation takes its failure path.
#include <gtest/gtest.h>

#include <functional>

#include "sound_test_fixture.h"

namespace {

// 4410 samples, all 1000: the lock test expects kImage.size() - 44 bytes of buffer memory, which
// is 8820 bytes, and reads sample 7 back as 1000.
const std::string kImage = Wave16(std::vector<int16_t>(4410, 1000));

// fail names the fake call that is made to fail. loadFirst loads the image beforehand, so the
// failure hits run's operation instead of the load. expected is run's result, and file and line
// name the one site that must be reported.
struct FailureCase {
    const char* fail;
    bool use3D;
    bool loadFirst;
    std::function<int(SoundBuffer& sound, SoundBuffer& target)> run;
    int expected;
    const char* file;
    int32_t line;
};

// Ignores target. It serves both as the load cases' run and as the preparatory load of the
// loadFirst cases.
int LoadWholeImage(SoundBuffer& sound, SoundBuffer&) {
    return sound.LoadFromMemory(kImage.data(), static_cast<uint32_t>(kImage.size()));
}

const char kSoundFile[] = "sound_buffer.cpp";

}  // namespace

TEST_F(SoundTest, EachFailingCallIsReportedWithItsLineAndTakesItsPath) {
    const FailureCase cases[] = {
        {"CreateSoundBuffer", false, false, LoadWholeImage, 1, kSoundFile, 261},
        {"QueryInterface(IDirectSoundBuffer8)", false, false, LoadWholeImage, 1, kSoundFile, 267},
        {"Lock", false, false, LoadWholeImage, 0, kSoundFile, 279},
        {"Unlock", false, false, LoadWholeImage, 0, kSoundFile, 287},
        {"QueryInterface(IDirectSound3DBuffer)", true, false, LoadWholeImage, 0, kSoundFile, 295},
        {"SetCurrentPosition", false, true, [](SoundBuffer& s, SoundBuffer&) { return s.Play(); },
         0, kSoundFile, 327},
        {"Play(1)", false, true,
         [](SoundBuffer& s, SoundBuffer&) {
             s.loop = true;
             return s.Play();
         },
         0, kSoundFile, 343},
        {"Play(0)", false, true, [](SoundBuffer& s, SoundBuffer&) { return s.Play(); }, 0,
         kSoundFile, 345},
        {"GetStatus", false, true,
         [](SoundBuffer& s, SoundBuffer&) { return s.IsPlaying() ? 1 : 0; }, 0, kSoundFile, 380},
        {"Stop", false, true, [](SoundBuffer& s, SoundBuffer&) { return s.Pause(); }, 0, kSoundFile,
         410},
        {"SetCurrentPosition(0)", false, true,
         [](SoundBuffer& s, SoundBuffer&) { return s.Stop(); }, 0, kSoundFile, 434},
        {"SetVolume", false, true, [](SoundBuffer& s, SoundBuffer&) { return s.SetVolume(-5); }, 0,
         kSoundFile, 470},
        {"SetPan", false, true, [](SoundBuffer& s, SoundBuffer&) { return s.SetPan(5); }, 0,
         kSoundFile, 500},
        {"SetFrequency", false, true,
         [](SoundBuffer& s, SoundBuffer&) { return s.SetFrequency(8000); }, 0, kSoundFile, 529},
        {"GetCurrentPosition", false, true,
         [](SoundBuffer& s, SoundBuffer&) { return s.GetPosition(); }, 0, kSoundFile, 711},
        {"DuplicateSoundBuffer", false, true,
         [](SoundBuffer& s, SoundBuffer& t) { return s.DuplicateInto(&t); }, 1, kSoundFile, 612},
        {"QueryInterface(IDirectSoundBuffer8)", false, true,
         [](SoundBuffer& s, SoundBuffer& t) { return s.DuplicateInto(&t); }, 1, kSoundFile, 618},
        {"SetCurrentPosition", false, true,
         [](SoundBuffer& s, SoundBuffer& t) { return s.DuplicateInto(&t); }, 0, kSoundFile, 623},
        {"QueryInterface(IDirectSound3DBuffer)", true, true,
         [](SoundBuffer& s, SoundBuffer& t) { return s.DuplicateInto(&t); }, 0, kSoundFile, 630},
    };
    // Each case gets its own recorder and device, so a failure armed for one case cannot reach the
    // next, and scene.live counts only that case's objects.
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(std::string(c.fail) + " at " + std::to_string(c.line));
        fake::Recorder scene;
        fake::Device sceneDevice(scene);
        {
            SoundCreateInfo info = {&sceneDevice, static_cast<uint8_t>(c.use3D)};
            SoundBuffer sound;
            SoundBuffer target;
            sound.Create(&info);
            target.Create(&info);
            if (c.loadFirst) {
                ASSERT_EQ(0, LoadWholeImage(sound, target));
            }
            // Drops any reports from creation and the preparatory load, so the single report
            // checked is the failing call's.
            deliveredReports.clear();
            scene.Fail(c.fail, DSERR_GENERIC);
            EXPECT_EQ(c.expected, c.run(sound, target));
            EXPECT_EQ(std::vector<int32_t>{c.line}, ReportedLines(c.file));
            ASSERT_EQ(1u, deliveredReports.size());
            EXPECT_EQ(kReportMessageBox, deliveredReports[0].channel);
            EXPECT_NE(std::string::npos, deliveredReports[0].text.find(At(c.file, c.line)));
            EXPECT_NE(std::string::npos, deliveredReports[0].text.find("DSERR_GENERIC"));
            // Only the CreateSoundBuffer, DuplicateSoundBuffer and first-QueryInterface cases
            // expect 1. The failed object is target for the DuplicateInto cases and sound for the
            // load cases.
            if (c.expected == 1) {
                // A refused load or duplicate leaves its object without interfaces.
                SoundBuffer& failed = c.loadFirst ? target : sound;
                EXPECT_FALSE(failed.IsReady());
                EXPECT_EQ(nullptr, failed.buffer);
                EXPECT_EQ(nullptr, failed.buffer8);
            }
        }
        // Every interface the fake handed out was released when both objects were destroyed,
        // including after a failed path.
        EXPECT_EQ(0, scene.live);
    }
}

TEST_F(SoundTest, AFailingLockLeavesTheBufferSilentButKeepsTheSamples) {
    // Arms the failure on the shared fixture's recorder before Load, so the very first Lock fails.
    recorder.Fail("Lock", DSERR_BUFFERLOST);
    SoundBuffer sound;
    Load(sound, kImage);
    // The buffer's memory is still all 0xEE, so no sample was copied in. No Unlock follows the
    // failed Lock, yet the object keeps its own copy of the samples.
    EXPECT_EQ(std::vector<uint8_t>(kImage.size() - 44, 0xEE), *LastBuffer().memory);
    EXPECT_TRUE(recorder.CallsWith("Unlock").empty());
    EXPECT_EQ(1000, reinterpret_cast<const int16_t*>(sound.samples.get())[7]);
}

TEST_F(SoundTest, TheLevelMeterReportsBothOfItsCalls) {
    SoundBuffer sound;
    Load(sound, kImage);
    sound.Play();
    recorder.Fail("GetCurrentPosition", DSERR_GENERIC);
    recorder.Fail("GetCaps", DSERR_GENERIC);
    deliveredReports.clear();
    EXPECT_EQ(0.0f, sound.GetLevel(0));
    EXPECT_EQ((std::vector<int32_t>{730, 734}), ReportedLines("sound_buffer.cpp"));
}

TEST_F(SoundTest, AFailing3DUpdateOnlyGoesToTheDebuggerOutput) {
    // A failing SetAllParameters is reported to the debugger output only, never as a message box.
    // PlayAt still returns 0 and the sound plays.
    recorder.Fail("SetAllParameters", DSERR_INVALIDPARAM);
    SoundBuffer sound;
    Load(sound, kImage, true);
    EXPECT_EQ(0, sound.PlayAt(1.0f, 2.0f, 3.0f));
    ASSERT_EQ(2u, deliveredReports.size());  // the load's apply, then PlayAt's
    for (const DeliveredReport& report : deliveredReports) {
        EXPECT_EQ(kReportDebugOutput, report.channel);
        EXPECT_NE(std::string::npos, report.text.find(At("sound3d_params.cpp", 41)));
    }
    EXPECT_TRUE(sound.IsPlaying());
}
