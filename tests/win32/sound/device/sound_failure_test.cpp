// Every checked DirectSound call: a failure is reported with the line that
// the player's message box names, and the operation takes its failure path.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>

#include "api/sound_library_win32.h"
#include "core/report_sites.h"
#include "sound_test_fixture.h"

namespace {

const std::string kImage = Wave16(std::vector<int16_t>(4410, 1000));

struct FailureCase {
    const char* fail;
    bool use3D;
    bool loadFirst;
    std::function<int(SoundBuffer& sound, SoundBuffer& target)> run;
    int expected;
    ReportSite site;
};

int LoadWholeImage(SoundBuffer& sound, SoundBuffer&) {
    return sound.LoadFromMemory(kImage.data(), static_cast<uint32_t>(kImage.size()));
}

// Opens the library's device: the fake device of the row stands for the
// system's default device.
int OpenTheDevice(SoundBuffer&, SoundBuffer&) {
    SoundLibrary library;
    library.openDevice = fake::OpenDefaultDevice;
    return library.CreateDevice(nullptr);
}

int PlayAndReadTheLevel(SoundBuffer& sound, SoundBuffer&) {
    sound.Play();
    return static_cast<int>(sound.GetLevel(0));
}

bool SameSite(const ReportSite& a, const ReportSite& b) {
    return std::string(a.file) == b.file && a.line == b.line;
}

}  // namespace

TEST_F(SoundTest, EachFailingCallIsReportedWithItsLineAndTakesItsPath) {
    const FailureCase cases[] = {
        {"CreateSoundBuffer", false, false, LoadWholeImage, 1, report_site::kCreateBuffer},
        {"QueryInterface(IDirectSoundBuffer8)", false, false, LoadWholeImage, 1,
         report_site::kQueryBuffer8},
        {"Lock", false, false, LoadWholeImage, 0, report_site::kLock},
        {"Unlock", false, false, LoadWholeImage, 0, report_site::kUnlock},
        {"QueryInterface(IDirectSound3DBuffer)", true, false, LoadWholeImage, 0,
         report_site::kQuery3D},
        {"SetCurrentPosition", false, true, [](SoundBuffer& s, SoundBuffer&) { return s.Play(); },
         0, report_site::kPlayRewind},
        {"Play(1)", false, true,
         [](SoundBuffer& s, SoundBuffer&) {
             s.loop = true;
             return s.Play();
         },
         0, report_site::kPlayLooping},
        {"Play(0)", false, true, [](SoundBuffer& s, SoundBuffer&) { return s.Play(); }, 0,
         report_site::kPlayOnce},
        {"GetStatus", false, true,
         [](SoundBuffer& s, SoundBuffer&) { return s.IsPlaying() ? 1 : 0; }, 0,
         report_site::kGetStatus},
        {"Stop", false, true, [](SoundBuffer& s, SoundBuffer&) { return s.Pause(); }, 0,
         report_site::kPauseStop},
        {"SetCurrentPosition(0)", false, true,
         [](SoundBuffer& s, SoundBuffer&) { return s.Stop(); }, 0, report_site::kStopRewind},
        {"SetVolume", false, true, [](SoundBuffer& s, SoundBuffer&) { return s.SetVolume(-5); }, 0,
         report_site::kSetVolume},
        {"SetPan", false, true, [](SoundBuffer& s, SoundBuffer&) { return s.SetPan(5); }, 0,
         report_site::kSetPan},
        {"SetFrequency", false, true,
         [](SoundBuffer& s, SoundBuffer&) { return s.SetFrequency(8000); }, 0,
         report_site::kSetFrequency},
        {"GetCurrentPosition", false, true,
         [](SoundBuffer& s, SoundBuffer&) { return s.GetPosition(); }, 0,
         report_site::kGetPosition},
        {"DuplicateSoundBuffer", false, true,
         [](SoundBuffer& s, SoundBuffer& t) { return s.DuplicateInto(&t); }, 1,
         report_site::kDuplicate},
        {"QueryInterface(IDirectSoundBuffer8)", false, true,
         [](SoundBuffer& s, SoundBuffer& t) { return s.DuplicateInto(&t); }, 1,
         report_site::kDuplicateQueryBuffer8},
        {"SetCurrentPosition", false, true,
         [](SoundBuffer& s, SoundBuffer& t) { return s.DuplicateInto(&t); }, 0,
         report_site::kDuplicateRewind},
        {"QueryInterface(IDirectSound3DBuffer)", true, true,
         [](SoundBuffer& s, SoundBuffer& t) { return s.DuplicateInto(&t); }, 0,
         report_site::kDuplicateQuery3D},
        {"GetCurrentPosition", false, true, PlayAndReadTheLevel, 0, report_site::kLevelPosition},
        {"GetCaps", false, true, PlayAndReadTheLevel, 0, report_site::kLevelCaps},
        {"DirectSoundCreate8", false, false, OpenTheDevice, 1, report_site::kOpenDevice},
        {"SetCooperativeLevel", false, false, OpenTheDevice, 1, report_site::kCooperativeLevel},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(std::string(c.fail) + " at " + std::to_string(c.site.line));
        fake::Recorder scene;
        fake::Device sceneDevice(scene);
        fake::SetDefaultDevice(&sceneDevice);
        {
            SoundCreateInfo info = {&sceneDevice, static_cast<uint8_t>(c.use3D)};
            SoundBuffer sound;
            SoundBuffer target;
            sound.Create(&info);
            target.Create(&info);
            if (c.loadFirst) {
                ASSERT_EQ(0, LoadWholeImage(sound, target));
            }
            deliveredReports.clear();
            scene.Fail(c.fail, DSERR_GENERIC);
            EXPECT_EQ(c.expected, c.run(sound, target));
            EXPECT_EQ(std::vector<int32_t>{c.site.line}, ReportedLines(c.site.file));
            ASSERT_EQ(1u, deliveredReports.size());
            EXPECT_EQ(kSoundReportMessageBox, deliveredReports[0].channel);
            EXPECT_NE(std::string::npos,
                      deliveredReports[0].text.find(At(c.site.file, c.site.line)));
            EXPECT_NE(std::string::npos, deliveredReports[0].text.find("DSERR_GENERIC"));
            if (c.expected == 1) {
                // A refused load or duplicate leaves its object without interfaces.
                SoundBuffer& failed = c.loadFirst ? target : sound;
                EXPECT_FALSE(failed.IsReady());
                EXPECT_EQ(nullptr, failed.buffer);
                EXPECT_EQ(nullptr, failed.buffer8);
            }
        }
        EXPECT_EQ(0, scene.live);
        EXPECT_EQ(1u, sceneDevice.references());
        fake::SetDefaultDevice(nullptr);
    }
    // Every site where the player can be shown a report has its row.
    for (const ReportSite& site : kReportSites) {
        if (site.kind != ReportKind::kMessageBox) continue;
        const bool covered =
            std::any_of(std::begin(cases), std::end(cases),
                        [&](const FailureCase& c) { return SameSite(c.site, site); });
        EXPECT_TRUE(covered) << "no row for " << site.file << " line " << site.line;
    }
}

TEST_F(SoundTest, AFailingLockLeavesTheBufferSilentButKeepsTheSamples) {
    recorder.Fail("Lock", DSERR_BUFFERLOST);
    SoundBuffer sound;
    Load(sound, kImage);
    EXPECT_EQ(std::vector<uint8_t>(kImage.size() - 44, 0xEE), *LastBuffer().memory);
    EXPECT_TRUE(recorder.CallsWith("Unlock").empty());
    EXPECT_EQ(1000, reinterpret_cast<const int16_t*>(sound.samples.get())[7]);
}

TEST_F(SoundTest, AFailing3DUpdateOnlyGoesToTheDebuggerOutput) {
    recorder.Fail("SetAllParameters", DSERR_INVALIDPARAM);
    SoundBuffer sound;
    Load(sound, kImage, true);
    EXPECT_EQ(0, sound.PlayAt(1.0f, 2.0f, 3.0f));
    ASSERT_EQ(2u, deliveredReports.size());  // the load's apply, then PlayAt's
    for (const DeliveredReport& report : deliveredReports) {
        EXPECT_EQ(kSoundReportDebugOutput, report.channel);
        EXPECT_NE(std::string::npos, report.text.find(At(report_site::kSetAll3DParameters.file,
                                                         report_site::kSetAll3DParameters.line)));
    }
    EXPECT_TRUE(sound.IsPlaying());
}
