// Every checked DirectSound call: a failure is reported with the line that
// the player's message box names, and the operation takes its failure path.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>

#include "api/sound_library_win32.h"
#include "core/report_sites.h"
#include "ogg_builder.h"
#include "sound_test_fixture.h"
#include "test_support.h"

namespace {

// Every sample of the image is 1000, so any sample read back, such as index 7 below, must be 1000.
const std::string kImage = Wave16(std::vector<int16_t>(4410, 1000));

// One row for each checked DirectSound call: the fake call that fails, how the sounds are set up,
// the operation, its expected result, and the only site that may report.
struct FailureCase {
    const char* fail;
    // Goes into SoundCreateInfo for both sounds of the row.
    bool use3D;
    // Loads the image before the failure is planned, so the load succeeds. A refused row then
    // checks target instead of sound.
    bool loadFirst;
    // Receives the sound and a second created sound that serves as the duplicate target, and
    // returns the value compared with expected.
    std::function<int(SoundBuffer& sound, SoundBuffer& target)> run;
    int expected;
    ReportSite site;
};

// The second sound is unused; the signature only fits FailureCase::run.
int LoadWholeImage(SoundBuffer& sound, SoundBuffer&) {
    return sound.LoadFromMemory(kImage.data(), static_cast<uint32_t>(kImage.size()));
}

// Opens the library's device: the fake device of the row stands for the
// system's default device.
int OpenTheDevice(SoundBuffer&, SoundBuffer&) {
    // A separate SoundLibrary with its own context, whose reports are captured through
    // CaptureReports.
    SoundLibrary library;
    CaptureReports(library.context());
    // With openDevice replaced, CreateDevice reaches the fake default device that the test loop
    // registers for the row.
    library.openDevice = fake::OpenDefaultDevice;
    return library.CreateDevice(nullptr);
}

// Play's own result is ignored. The level read afterwards is the operation under test, cast to int
// for the comparison.
int PlayAndReadTheLevel(SoundBuffer& sound, SoundBuffer&) {
    sound.Play();
    return static_cast<int>(sound.GetLevel(0));
}

// Sites are compared by file text and line, not by pointer.
bool SameSite(const ReportSite& a, const ReportSite& b) {
    return std::string(a.file) == b.file && a.line == b.line;
}

// Streams and Ogg Vorbis sounds, with the files they open.
struct StreamScene {
    // Members are destroyed in reverse order, so the sounds go before the device and recorder they
    // use. ogg is held by reference and must outlive the scene.
    StreamScene(const test::ScratchFolder& folder, const std::string& oggImage,
                SoundContext& context)
        : wavePath(folder / "stream.wav"),
          oggPath(folder / "stream.ogg"),
          ogg(oggImage),
          wave(context),
          vorbis(context) {}

    // Opens the wave stream; 0 on success.
    int OpenWave(bool use3D = false) {
        // The flag becomes the 3-D field of SoundCreateInfo through the uint8_t cast.
        SoundCreateInfo info = {&device, static_cast<uint8_t>(use3D)};
        wave.Create(&info);
        wave.SetStreaming(true);
        return wave.Load(wavePath.c_str());
    }
    int OpenOgg(bool streamed, bool use3D = false) {
        SoundCreateInfo info = {&device, static_cast<uint8_t>(use3D)};
        vorbis.Create(&info);
        vorbis.SetStreaming(streamed);
        return vorbis.Load(oggPath.c_str());
    }
    // Plays the open wave stream on to the point where its thread refills
    // half 0, and waits for the report that refill makes.
    int RefillHalf0WithLockFailing(size_t reportsBefore) {
        // The open's refill and the thread's first one are over.
        if (!recorder.WaitForCount(".Unlock", 2)) return -1;
        // Lock is made to fail only after the two earlier refills have unlocked, so they succeed
        // and the next Lock belongs to the thread's refill.
        recorder.Fail("Lock", DSERR_GENERIC);
        wave.Play();
        // The fake play cursor is moved to half of the stream's bytes, the position at which this
        // helper expects the thread to refill half 0.
        recorder.buffers.back()->playCursor = wave.streamBytes() / 2;
        // Returns -1 when the report never arrives, which fails a row that expects 0.
        return WaitForReports(reportsBefore + 1) ? 0 : -1;
    }

    const std::string wavePath;
    const std::string oggPath;
    const std::string& ogg;
    fake::Recorder recorder;
    fake::Device device{recorder};
    SoundBuffer wave;
    VorbisSound vorbis;
};

// A row for a stream or Ogg Vorbis operation. Unlike FailureCase, it may fail no device call and
// instead replace a thread call, and it may allow reports from other sites.
struct StreamFailureCase {
    const char* name;
    const char* fail;  // the fake device's call that fails; none: null
    std::function<int(StreamScene& scene)> run;
    int expected;
    ReportSite site;
    // Besides the site's own report, which names the failure so.
    const char* text;
    // Reports allowed besides the site's own. The forced-ending row allows 2.
    size_t otherReports;
};

// The text each site's report must contain: the DirectSound error name when a device call fails,
// and the error-code form of ERROR_ACCESS_DENIED for the two replaced thread calls.
const char kGenericText[] = "DSERR_GENERIC";
const char kAccessDeniedText[] = "(エラー コード 5)";

// Replaces the stream's exit-code query. It fails every time with ERROR_ACCESS_DENIED and writes
// no code.
BOOL WINAPI ExitCodeDenied(HANDLE, LPDWORD) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
}

// The thread ends, but the call says it failed.
BOOL WINAPI TerminateDenied(HANDLE thread, DWORD code) {
    // Really terminates the thread and waits until it is gone, so nothing runs on after the scene
    // is destroyed, and only then reports failure.
    TerminateThread(thread, code);
    WaitForSingleObject(thread, INFINITE);
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
}

std::vector<FailureCase> SoundFailureCases() {
    return {
        {"CreateSoundBuffer", false, false, LoadWholeImage, 1, report_site::kWaveCreateBuffer},
        {"QueryInterface(IDirectSoundBuffer8)", false, false, LoadWholeImage, 1,
         report_site::kWaveQueryBuffer8},
        {"Lock", false, false, LoadWholeImage, 0, report_site::kWaveLock},
        {"Unlock", false, false, LoadWholeImage, 0, report_site::kWaveUnlock},
        {"QueryInterface(IDirectSound3DBuffer)", true, false, LoadWholeImage, 0,
         report_site::kWaveQuery3D},
        {"SetCurrentPosition", false, true, [](SoundBuffer& s, SoundBuffer&) { return s.Play(); },
         0, report_site::kPlayRewind},
        {"Play(1)", false, true,
         [](SoundBuffer& s, SoundBuffer&) {
             // loop is set before Play so that the looping variant of Play is the call that fails.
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
}

std::vector<StreamFailureCase> StreamFailureCases() {
    // Creates the Vorbis sound with the 3-D flag set and loads it whole from memory, so one lambda
    // serves every whole-Ogg row, the 3-D one included.
    const auto wholeOgg = [](StreamScene& s) {
        SoundCreateInfo info = {&s.device, 1};
        s.vorbis.Create(&info);
        return s.vorbis.LoadFromMemory(s.ogg.data(), static_cast<uint32_t>(s.ogg.size()));
    };
    using S = StreamScene;
    return {
        {"wave buffer", "CreateSoundBuffer", [](S& s) { return s.OpenWave(); }, 1,
         report_site::kWaveStreamCreateBuffer, kGenericText, 0},
        {"wave buffer interface", "QueryInterface(IDirectSoundBuffer8)",
         [](S& s) { return s.OpenWave(); }, 1, report_site::kWaveStreamQueryBuffer8, kGenericText,
         0},
        {"wave notification interface", "QueryInterface(IDirectSoundNotify)",
         [](S& s) { return s.OpenWave(); }, 1, report_site::kWaveStreamQueryNotify, kGenericText,
         0},
        {"wave 3-D interface", "QueryInterface(IDirectSound3DBuffer)",
         [](S& s) { return s.OpenWave(true); }, 0, report_site::kWaveStreamQuery3D, kGenericText,
         0},
        {"notification positions", "SetNotificationPositions", [](S& s) { return s.OpenWave(); }, 1,
         report_site::kStreamNotifyPositions, kGenericText, 0},
        {"refill", nullptr, [](S& s) { return s.OpenWave() + s.RefillHalf0WithLockFailing(0); }, 0,
         report_site::kStreamLock, kGenericText, 0},
        {"rewind before the thread starts", "SetCurrentPosition", [](S& s) { return s.OpenWave(); },
         0, report_site::kStreamRewind, kGenericText, 0},
        {"Ogg stream buffer", "CreateSoundBuffer", [](S& s) { return s.OpenOgg(true); }, 1,
         report_site::kVorbisStreamCreateBuffer, kGenericText, 0},
        {"Ogg stream buffer interface", "QueryInterface(IDirectSoundBuffer8)",
         [](S& s) { return s.OpenOgg(true); }, 1, report_site::kVorbisStreamQueryBuffer8,
         kGenericText, 0},
        {"Ogg stream notification interface", "QueryInterface(IDirectSoundNotify)",
         [](S& s) { return s.OpenOgg(true); }, 1, report_site::kVorbisStreamQueryNotify,
         kGenericText, 0},
        {"Ogg stream 3-D interface", "QueryInterface(IDirectSound3DBuffer)",
         [](S& s) { return s.OpenOgg(true, true); }, 0, report_site::kVorbisStreamQuery3D,
         kGenericText, 0},
        {"whole Ogg buffer", "CreateSoundBuffer", wholeOgg, 1, report_site::kVorbisCreateBuffer,
         kGenericText, 0},
        {"whole Ogg buffer interface", "QueryInterface(IDirectSoundBuffer8)", wholeOgg, 1,
         report_site::kVorbisQueryBuffer8, kGenericText, 0},
        {"whole Ogg lock", "Lock", wholeOgg, 0, report_site::kVorbisLock, kGenericText, 0},
        {"whole Ogg unlock", "Unlock", wholeOgg, 0, report_site::kVorbisUnlock, kGenericText, 0},
        {"whole Ogg 3-D interface", "QueryInterface(IDirectSound3DBuffer)", wholeOgg, 0,
         report_site::kVorbisQuery3D, kGenericText, 0},
        {"asking whether the thread runs", nullptr,
         [](S& s) {
             // Opens normally, then swaps in the exit-code call, so only the aliveness check
             // fails. A thread reported as alive adds 1 and breaks the expected 0.
             const int opened = s.OpenWave();
             s.wave.streamState().calls.getExitCode = ExitCodeDenied;
             return opened + (s.wave.IsStreamThreadAlive() ? 1 : 0);
         },
         0, report_site::kStreamThreadExitCode, kAccessDeniedText, 0},
        // The thread is held in the report of a failed refill (a message box
        // the player has not closed), so it is still there after the wait;
        // its termination fails. The debugger output tells of the attempt.
        {"ending the thread by force", nullptr,
         [](S& s) {
             // Reports from threads other than this one are held, so the stream thread stays
             // inside its refill report while Close waits for it.
             HoldReportsOfOtherThreads();
             const int held = s.OpenWave() + s.RefillHalf0WithLockFailing(0);
             // Terminate is replaced only after the open, so only Close's forced ending meets it.
             s.wave.streamState().calls.terminate = TerminateDenied;
             const int closed = s.wave.Close();
             // Released after Close, which lets the held report finish.
             ReleaseHeldReports();
             return held + closed;
         },
         0, report_site::kStreamThreadTerminate, kAccessDeniedText, 2},
    };
}

}  // namespace

TEST_F(SoundTest, EachFailingCallIsReportedWithItsLineAndTakesItsPath) {
    const std::vector<FailureCase> cases = SoundFailureCases();
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(std::string(c.fail) + " at " + std::to_string(c.site.line));
        // Each row gets a new recorder and device, registered as the default device for the
        // OpenTheDevice rows and cleared at the end of the row.
        fake::Recorder scene;
        fake::Device sceneDevice(scene);
        fake::SetDefaultDevice(&sceneDevice);
        {
            SoundCreateInfo info = {&sceneDevice, static_cast<uint8_t>(c.use3D)};
            SoundBuffer sound(context);
            SoundBuffer target(context);
            sound.Create(&info);
            target.Create(&info);
            if (c.loadFirst) {
                // ASSERT, because a run on an unloaded sound would test nothing.
                ASSERT_EQ(0, LoadWholeImage(sound, target));
            }
            // Cleared after the optional load and before the failure is planned, so only the run's
            // reports are counted.
            deliveredReports.clear();
            scene.Fail(c.fail, DSERR_GENERIC);
            EXPECT_EQ(c.expected, c.run(sound, target));
            // Exactly one report from the site's file, at the site's line. The count is asserted
            // because the checks below read element 0.
            EXPECT_EQ(std::vector<int32_t>{c.site.line}, ReportedLines(c.site.file));
            ASSERT_EQ(1u, deliveredReports.size());
            EXPECT_EQ(kSoundReportMessageBox, deliveredReports[0].channel);
            EXPECT_NE(std::string::npos,
                      deliveredReports[0].text.find(At(c.site.file, c.site.line)));
            EXPECT_NE(std::string::npos, deliveredReports[0].text.find("DSERR_GENERIC"));
            // The report's text must also be what LastFailureText returns on this thread.
            EXPECT_EQ(deliveredReports[0].text, LastFailureText());
            if (c.expected == 1) {
                // A refused load or duplicate leaves its object without interfaces.
                SoundBuffer& failed = c.loadFirst ? target : sound;
                // Both interfaces must be null, not just the ready flag false.
                EXPECT_FALSE(failed.IsReady());
                EXPECT_EQ(nullptr, failed.buffer());
                EXPECT_EQ(nullptr, failed.buffer8());
            }
        }
        // No fake object may stay alive, and the device's reference count is back to 1, so each
        // sound released what it took.
        EXPECT_EQ(0, scene.live);
        EXPECT_EQ(1u, sceneDevice.references());
        fake::SetDefaultDevice(nullptr);
    }
}

TEST_F(SoundTest, AFailingLockLeavesTheBufferSilentButKeepsTheSamples) {
    // Lock fails with DSERR_BUFFERLOST while the load still runs to its end.
    recorder.Fail("Lock", DSERR_BUFFERLOST);
    SoundBuffer sound(context);
    Load(sound, kImage);
    // The buffer holds the image less its 44 header bytes, and every byte is still 0xEE, so
    // nothing was copied in.
    EXPECT_EQ(std::vector<uint8_t>(kImage.size() - 44, 0xEE), *LastBuffer().memory);
    // No Unlock follows a Lock that failed.
    EXPECT_TRUE(recorder.CallsWith("Unlock").empty());
    // The sound keeps its own samples intact: sample 7 is still the image's 1000.
    EXPECT_EQ(1000, reinterpret_cast<const int16_t*>(sound.samples().get())[7]);
}

TEST_F(SoundTest, AFailing3DUpdateOnlyGoesToTheDebuggerOutput) {
    recorder.Fail("SetAllParameters", DSERR_INVALIDPARAM);
    SoundBuffer sound(context);
    // Loaded with 3-D on, so both the load and PlayAt apply the 3-D parameters and both meet the
    // failure.
    Load(sound, kImage, true);
    EXPECT_EQ(0, sound.PlayAt(1.0f, 2.0f, 3.0f));
    ASSERT_EQ(2u, deliveredReports.size());  // the load's apply, then PlayAt's
    for (const DeliveredReport& report : deliveredReports) {
        // Each report goes only to the debugger channel, never to a message box, and the sound
        // still plays.
        EXPECT_EQ(kSoundReportDebugOutput, report.channel);
        EXPECT_NE(std::string::npos, report.text.find(At(report_site::kSetAll3DParameters.file,
                                                         report_site::kSetAll3DParameters.line)));
    }
    EXPECT_TRUE(sound.IsPlaying());
}

TEST_F(SoundTest, EachFailingCallOfAStreamIsReportedWithItsLineAndTakesItsPath) {
    test::ScratchFolder folder("sound_stream_failures");
    const std::string ogg = ogg_builder::Encode(ogg_builder::Sweep(2, 44100, 1.0), 2, 44100);
    ASSERT_TRUE(test::WriteFileBytes(folder / "stream.wav",
                                     wave_builder::PcmWave(2, 44100, 16, PatternBytes(176400))));
    ASSERT_TRUE(test::WriteFileBytes(folder / "stream.ogg", ogg));
    const std::vector<StreamFailureCase> cases = StreamFailureCases();
    for (const StreamFailureCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.site.line));
        {
            // Each row builds a new scene, so recorder state, buffers and threads do not carry
            // over between rows.
            StreamScene scene(folder, ogg, context);
            deliveredReports.clear();
            if (c.fail != nullptr) scene.recorder.Fail(c.fail, DSERR_GENERIC);
            EXPECT_EQ(c.expected, c.run(scene));
            const std::vector<DeliveredReport> reports = Reports();
            const std::vector<int32_t> lines = ReportedLines(c.site.file);
            // The site's line must appear exactly once, while otherReports allows extra reports
            // from other sites.
            EXPECT_EQ(1, std::count(lines.begin(), lines.end(), c.site.line));
            EXPECT_EQ(c.otherReports + 1, reports.size());
            for (const DeliveredReport& report : reports) {
                // Only the site's own report is checked for its channel and text.
                if (report.text.find(At(c.site.file, c.site.line)) == std::string::npos) continue;
                EXPECT_EQ(kSoundReportMessageBox, report.channel);
                EXPECT_NE(std::string::npos, report.text.find(c.text)) << report.text;
                // The failure's text is the last failure of the thread that met it.
                if (report.thread == GetCurrentThreadId()) {
                    EXPECT_EQ(report.text, LastFailureText());
                }
            }
            if (c.expected == 1) {
                // A refused open leaves the sound without interfaces or thread.
                for (SoundBuffer* sound : {static_cast<SoundBuffer*>(&scene.wave),
                                           static_cast<SoundBuffer*>(&scene.vorbis)}) {
                    // Both sounds are checked, whichever one the row opened.
                    EXPECT_FALSE(sound->IsReady());
                    EXPECT_EQ(nullptr, sound->buffer());
                    EXPECT_EQ(nullptr, sound->notify());
                    EXPECT_EQ(nullptr, sound->streamState().thread());
                }
            }
            // Both sounds are closed, including the one the row did not open, before live must be
            // zero.
            scene.wave.Close();
            scene.vorbis.Close();
            EXPECT_EQ(0, scene.recorder.live);
        }
    }
}

// Gathers the sites of both tables and requires each message-box site in kReportSites to appear
// among them, so a new message-box site without a row fails here.
TEST_F(SoundTest, EveryReportThePlayerCanBeShownHasItsRow) {
    std::vector<ReportSite> testedSites;
    for (const FailureCase& c : SoundFailureCases()) testedSites.push_back(c.site);
    for (const StreamFailureCase& c : StreamFailureCases()) testedSites.push_back(c.site);
    for (const ReportSite& site : kReportSites) {
        // Only sites of the message-box kind need a row.
        if (site.kind != ReportKind::kMessageBox) continue;
        const bool covered = std::any_of(testedSites.begin(), testedSites.end(),
                                         [&](const ReportSite& s) { return SameSite(s, site); });
        EXPECT_TRUE(covered) << "no row for " << site.file << " line " << site.line;
    }
}
