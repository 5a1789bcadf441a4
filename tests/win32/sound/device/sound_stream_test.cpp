// Streams on the fake device, whose cursors the tests move: the stream
// buffer, its two halves and their refills, the end of a stream, the thread's
// end, wave files and Ogg Vorbis alike.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>

#include "byte_checks.h"
#include "ogg_builder.h"
#include "sound_test_fixture.h"
#include "stream/refill_failures.h"
#include "test_support.h"

using wave_builder::PcmWave;

namespace {

constexpr uint32_t kHalf = 44100;  // of 16-bit stereo at 44100 Hz

std::string Mirror(const SoundBuffer& sound, size_t offset, size_t count) {
    return std::string(reinterpret_cast<const char*>(sound.samples().get()) + offset, count);
}

DWORD ProcessHandles() {
    DWORD count = 0;
    GetProcessHandleCount(GetCurrentProcess(), &count);
    return count;
}

// Counts the terminations that the stream state asks for, and lets them
// happen.
int terminations = 0;
BOOL WINAPI CountedTerminate(HANDLE thread, DWORD code) {
    ++terminations;
    return TerminateThread(thread, code);
}

class StreamTest : public SoundTest {
  protected:
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = folder_ / name;
        EXPECT_TRUE(test::WriteFileBytes(path, bytes));
        return path;
    }
    // Opens image as a stream of sound (a SoundBuffer for a wave, a
    // VorbisSound for Ogg Vorbis) and waits for the thread's first pass.
    void Open(SoundBuffer& sound, const std::string& name, const std::string& image,
              bool loop = false) {
        SoundCreateInfo info = Info();
        sound.Create(&info);
        sound.SetStreaming(true);
        sound.loop = loop;
        terminations = 0;
        sound.streamState().calls.terminate = CountedTerminate;
        const size_t refills = recorder.CountOf(".Unlock");
        ASSERT_EQ(0, sound.Load(Write(name, image).c_str()));
        ASSERT_TRUE(recorder.WaitForCount(".Unlock", refills + 2)) << "the thread's first refill";
    }
    // Plays the stream half by half as the device would, each half once the
    // thread has refilled the other (a refill is over when it unlocks the
    // buffer), until the thread has ended (or for maxHalves halves). Returns
    // what was played.
    std::string PlayThrough(SoundBuffer& sound, int maxHalves = 40) {
        fake::Buffer& buffer = LastBuffer();
        const size_t half = buffer.memory->size() / 2;
        std::string played;
        uint32_t playing = 0;
        for (int i = 0; i < maxHalves && sound.IsStreamThreadAlive(); ++i) {
            played += buffer.Bytes(playing * half, half);
            const size_t refills = recorder.CountOf(".Unlock");
            playing = 1 - playing;
            buffer.playCursor = static_cast<DWORD>(playing * half);
            EXPECT_TRUE(test::WaitUntil([&] {
                return recorder.CountOf(".Unlock") > refills || !sound.IsStreamThreadAlive();
            }));
        }
        return played;
    }
    // Plays on until the thread has refilled the other half once more.
    void PlayInto(uint32_t half) {
        const size_t refills = recorder.CountOf(".Unlock");
        LastBuffer().playCursor = half * (LastBuffer().memory->size() / 2);
        ASSERT_TRUE(recorder.WaitForCount(".Unlock", refills + 1));
    }

    test::ScratchFolder folder_{"sound_stream"};
};

}  // namespace

TEST_F(StreamTest, AWaveStreamHoldsHalfASecondAndFillsBothHalvesBeforeItPlays) {
    const std::string data = PatternBytes(4 * 176400);
    SoundBuffer sound(context);
    Open(sound, "long.wav", PcmWave(2, 44100, 16, data));
    EXPECT_EQ(88200u, sound.streamBytes());
    EXPECT_EQ(501u, sound.lengthMs);
    EXPECT_EQ(1u, recorder.CountOf("Device.CreateSoundBuffer(0x000401E0,88200)"));
    EXPECT_EQ(2, sound.format().nChannels);
    fake::Buffer& buffer = LastBuffer();
    EXPECT_TRUE(SameBytes(data.substr(0, 2 * kHalf), buffer.Bytes(0, 2 * kHalf)));
    EXPECT_TRUE(SameBytes(data.substr(0, 2 * kHalf), Mirror(sound, 0, 2 * kHalf)));
    // Both notification positions and the stop, and the thread waiting.
    ASSERT_EQ(3u, buffer.notifications.size());
    EXPECT_EQ(0u, buffer.notifications[0].dwOffset);
    EXPECT_EQ(kHalf, buffer.notifications[1].dwOffset);
    EXPECT_EQ(static_cast<DWORD>(DSBPN_OFFSETSTOP), buffer.notifications[2].dwOffset);
    EXPECT_TRUE(sound.IsStreamThreadAlive());
    EXPECT_FALSE(buffer.playing);
}

TEST_F(StreamTest, TheThreadRefillsTheHalfThatIsNotPlayingAndCountsWhatHasPlayed) {
    const std::string data = PatternBytes(4 * 176400);
    SoundBuffer sound(context);
    Open(sound, "long.wav", PcmWave(2, 44100, 16, data));
    ASSERT_EQ(0, sound.Play());
    EXPECT_TRUE(LastBuffer().looping);
    // Half 1 plays: half 0 gets the third quarter second.
    PlayInto(1);
    EXPECT_TRUE(SameBytes(data.substr(2 * kHalf, kHalf), LastBuffer().Bytes(0, kHalf)));
    EXPECT_TRUE(SameBytes(data.substr(2 * kHalf, kHalf), Mirror(sound, 0, kHalf)));
    // Round to half 0: half 1 gets the fourth.
    PlayInto(0);
    EXPECT_TRUE(SameBytes(data.substr(3 * kHalf, kHalf), LastBuffer().Bytes(kHalf, kHalf)));
    // Half a second has played: the position tells it (a wave stream counts
    // what it has played, as an Ogg Vorbis stream does).
    EXPECT_TRUE(test::WaitUntil([&] { return sound.GetPosition() == 500; })) << sound.GetPosition();
}

TEST_F(StreamTest, ALoopingStreamShorterThanAHalfWrapsInsideOneRefill) {
    const std::string data = PatternBytes(10000);
    SoundBuffer sound(context);
    Open(sound, "short.wav", PcmWave(2, 44100, 16, data), true);
    std::string looped;
    while (looped.size() < 2 * kHalf) looped += data;
    EXPECT_TRUE(SameBytes(looped.substr(0, 2 * kHalf), LastBuffer().Bytes(0, 2 * kHalf)));
    EXPECT_FALSE(sound.streamState().endOfData);
}

TEST_F(StreamTest, AStreamThatDoesNotLoopStopsOnceItsLastSoundHasPlayed) {
    const struct {
        const char* name;
        uint16_t channels, bits;
        uint32_t rate;
        size_t dataBytes;
    } cases[] = {
        {"ends inside half 1", 2, 16, 44100, 60000},
        {"ends inside a later half", 2, 16, 44100, 200000},
        // The last read takes the last byte; the next one finds none.
        {"ends with half 1", 2, 16, 44100, 2 * kHalf},
        // 8-bit silence is the middle of the range.
        {"8-bit, ends inside half 0", 1, 8, 22050, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.calls.clear();
        const std::string data = PatternBytes(c.dataBytes);
        SoundBuffer sound(context);
        Open(sound, "once.wav", PcmWave(c.channels, c.rate, c.bits, data));
        const size_t half = LastBuffer().memory->size() / 2;
        ASSERT_EQ(0, sound.Play());
        const std::string played = PlayThrough(sound);
        // The sound, then silence to the end of its last half: nothing from
        // the start again, nothing stale, no half more.
        const size_t halves = (c.dataBytes + half - 1) / half;
        const char silence = c.bits == 8 ? '\x80' : '\0';
        EXPECT_TRUE(SameBytes(data + std::string(halves * half - c.dataBytes, silence), played));
        EXPECT_FALSE(sound.IsStreamThreadAlive());
        EXPECT_FALSE(LastBuffer().playing);
        EXPECT_TRUE(sound.halted);
        EXPECT_EQ(0, terminations);
    }
}

TEST_F(StreamTest, AnOggStreamThatDoesNotLoopPlaysItsSoundOnceAndStops) {
    const std::string image = ogg_builder::Encode(ogg_builder::Sweep(2, 44100, 0.6), 2, 44100);
    const std::string pcm = ogg_builder::Decode(image);
    VorbisSound sound(context);
    Open(sound, "once.ogg", image);
    ASSERT_EQ(0, sound.Play());
    const std::string played = PlayThrough(sound);
    ASSERT_GE(played.size(), pcm.size());
    EXPECT_TRUE(SameBytes(pcm, played.substr(0, pcm.size())));
    EXPECT_EQ(std::string(played.size() - pcm.size(), '\0'), played.substr(pcm.size()));
    EXPECT_LT(played.size() - pcm.size(), kHalf);
    // 0.6 s, as far as the truncated floating-point quotient of GetPosition
    // tells it.
    EXPECT_NEAR(600, sound.GetPosition(), 1);
}

TEST_F(StreamTest, StopEndsTheThreadAndCloseThenFindsItEnded) {
    SoundBuffer sound(context);
    Open(sound, "long.wav", PcmWave(2, 44100, 16, PatternBytes(4 * 176400)));
    const HANDLE thread = sound.streamState().thread();
    HANDLE watched = nullptr;
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), thread, GetCurrentProcess(), &watched, 0,
                                FALSE, DUPLICATE_SAME_ACCESS));
    sound.Play();
    ASSERT_EQ(0, sound.Stop());
    EXPECT_TRUE(test::WaitUntil([&] { return !sound.IsStreamThreadAlive(); }, 1000));
    EXPECT_EQ(0, sound.Close());
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(watched, 0));
    EXPECT_EQ(0, terminations);
    EXPECT_EQ(nullptr, sound.streamState().thread());
    EXPECT_EQ(0, recorder.live);
    CloseHandle(watched);
}

TEST_F(StreamTest, AThreadHeldInAReportIsTerminatedWhenItDoesNotEndInTime) {
    SoundBuffer sound(context);
    Open(sound, "long.wav", PcmWave(2, 44100, 16, PatternBytes(4 * 176400)));
    HoldReportsOfOtherThreads();
    recorder.Fail("Lock", DSERR_BUFFERLOST);
    sound.Play();
    LastBuffer().playCursor = kHalf;
    ASSERT_TRUE(test::WaitUntil([] { return HeldReports() == 1; }));
    HANDLE watched = nullptr;
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), sound.streamState().thread(),
                                GetCurrentProcess(), &watched, 0, FALSE, DUPLICATE_SAME_ACCESS));
    const DWORD start = GetTickCount();
    EXPECT_EQ(0, sound.Close());
    const DWORD waited = GetTickCount() - start;
    // The whole stop wait first (less the clock's tick), then the thread is
    // ended by force.
    EXPECT_GE(waited, StreamState::kStopWaitMs - 20);
    EXPECT_EQ(1, terminations);
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(watched, 0));
    EXPECT_EQ(0, recorder.live);
    bool traced = false;
    for (const DeliveredReport& report : Reports()) {
        traced |= report.channel == kSoundReportDebugOutput &&
                  report.text.find("(Close)") != std::string::npos;
    }
    EXPECT_TRUE(traced);
    ReleaseHeldReports();
    CloseHandle(watched);
}

TEST_F(StreamTest, AStreamThatCannotPlayIsRefusedBeforeAnyBuffer) {
    const struct {
        const char* name;
        std::string file;        // empty: no file at all
        bool ogg;                // opened by an Ogg Vorbis sound
        const char* reportFile;  // the file its one report names; null: no report
        int32_t reportLine;
    } cases[] = {
        {"no file", "", false, nullptr, 0},
        {"not a wave", "RIFF....AVI LIST", false, nullptr, 0},
        {"no sound", PcmWave(2, 44100, 16, ""), false, "sound_buffer.cpp", 255},
        {"64-bit samples", PcmWave(1, 8000, 64, std::string(64, '\0')), false, "sound_buffer.cpp",
         932},
        {"Ogg Vorbis without sound", ogg_builder::Encode({}, 2, 44100), true, "vorbis_sound.cpp",
         176},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.calls.clear();
        deliveredReports.clear();
        VorbisSound vorbis(context);
        SoundBuffer plain(context);
        SoundBuffer& sound = c.ogg ? static_cast<SoundBuffer&>(vorbis) : plain;
        SoundCreateInfo info = Info();
        sound.Create(&info);
        sound.SetStreaming(true);
        const std::string path =
            c.file.empty() ? folder_ / "missing.wav" : Write("bad.wav", c.file);
        EXPECT_EQ(1, sound.Load(path.c_str()));
        EXPECT_EQ(0u, recorder.CountOf("CreateSoundBuffer"));
        EXPECT_FALSE(sound.IsReady());
        EXPECT_EQ(nullptr, sound.streamState().thread());
        if (c.reportFile == nullptr) {
            EXPECT_TRUE(deliveredReports.empty());
        } else {
            EXPECT_EQ(std::vector<int32_t>{c.reportLine}, ReportedLines(c.reportFile));
            EXPECT_EQ(1u, deliveredReports.size());
        }
    }
}

TEST_F(StreamTest, AMonoOggStreamPlaysItsDecodedSoundInItsOwnFormat) {
    const std::string image = ogg_builder::Encode(ogg_builder::Sweep(1, 22050, 2.0), 1, 22050);
    const std::string pcm = ogg_builder::Decode(image);
    VorbisSound sound(context);
    Open(sound, "mono.ogg", image);
    EXPECT_EQ(1, sound.format().wFormatTag);
    EXPECT_EQ(1, sound.format().nChannels);
    EXPECT_EQ(22050u, sound.format().nSamplesPerSec);
    EXPECT_EQ(2, sound.format().nBlockAlign);
    EXPECT_EQ(44100u, sound.format().nAvgBytesPerSec);
    EXPECT_EQ(16, sound.format().wBitsPerSample);
    EXPECT_EQ(0, sound.format().cbSize);
    EXPECT_EQ(22050u, sound.streamBytes());
    // The length of the whole stream, not of its buffer.
    EXPECT_EQ(2000u, sound.lengthMs);
    EXPECT_EQ(1u, recorder.CountOf("Device.CreateSoundBuffer(0x000401E0,22050)"));
    // Halves of 11025 bytes: a sample is cut at the middle and goes on in
    // half 1.
    EXPECT_TRUE(SameBytes(pcm.substr(0, 22050), LastBuffer().Bytes(0, 22050)));
    ASSERT_EQ(0, sound.Play());
    PlayInto(1);
    EXPECT_TRUE(SameBytes(pcm.substr(22050, 11025), LastBuffer().Bytes(0, 11025)));
    EXPECT_TRUE(test::WaitUntil([&] { return sound.GetPosition() == 250; })) << sound.GetPosition();
    EXPECT_EQ(0, sound.Close());
    EXPECT_FALSE(sound.IsDecoderOpen());
    EXPECT_EQ(0, recorder.live);
}

TEST_F(StreamTest, AnOggSoundDecodedWholeHoldsAllOfItInItsBuffer) {
    const std::string image = ogg_builder::Encode(ogg_builder::Sweep(2, 44100, 1.0), 2, 44100);
    const std::string pcm = ogg_builder::Decode(image);
    const std::string path = Write("whole.ogg", image);
    for (bool fromFile : {false, true}) {
        SCOPED_TRACE(fromFile ? "Load" : "LoadFromMemory");
        VorbisSound sound(context);
        SoundCreateInfo info = Info(true);
        sound.Create(&info);
        const int result =
            fromFile ? sound.Load(path.c_str())
                     : sound.LoadFromMemory(image.data(), static_cast<uint32_t>(image.size()));
        ASSERT_EQ(0, result);
        EXPECT_TRUE(SameBytes(pcm, LastBuffer().Bytes(0, LastBuffer().memory->size())));
        EXPECT_TRUE(SameBytes(pcm, Mirror(sound, 0, sound.samplesSize())));
        EXPECT_EQ(pcm.size() / 176, sound.lengthMs);
        EXPECT_EQ(176400u, sound.format().nAvgBytesPerSec);
        EXPECT_FALSE(sound.IsDecoderOpen());
        ASSERT_NE(nullptr, sound.buffer3D());
        EXPECT_EQ(0, sound.Close());
        EXPECT_EQ(0, recorder.live);
    }
    // Data that is not Ogg Vorbis: 1, nothing created, the game goes on.
    VorbisSound sound(context);
    SoundCreateInfo info = Info();
    sound.Create(&info);
    recorder.calls.clear();
    const std::string wave = PcmWave(1, 8000, 8, "\x80\x80");
    EXPECT_EQ(1, sound.LoadFromMemory(wave.data(), static_cast<uint32_t>(wave.size())));
    EXPECT_EQ(1, sound.Load(Write("wave.ogg", wave).c_str()));
    EXPECT_FALSE(sound.IsReady());
    EXPECT_EQ(0u, recorder.CountOf("CreateSoundBuffer"));
}

TEST_F(StreamTest, DamagedFilesAreRefusedOrPlayToACleanEnd) {
    // Long enough that a file cut at half its length still holds whole pages
    // of sound (a file without any is refused).
    const std::string ogg = ogg_builder::Encode(ogg_builder::Sweep(2, 44100, 3.0), 2, 44100);
    const std::string wave = PcmWave(2, 44100, 16, PatternBytes(176400));
    std::minstd_rand random(20240613);
    const auto damaged = [&random](std::string bytes, size_t flips) {
        for (size_t i = 0; i < flips; ++i) bytes[random() % bytes.size()] ^= 1 << (random() % 8);
        return bytes;
    };
    for (const std::string* original : {&ogg, &wave}) {
        const bool isOgg = original == &ogg;
        int streamed = 0;
        std::vector<std::string> files;
        for (size_t tenths : {1, 5, 9})
            files.push_back(original->substr(0, original->size() * tenths / 10));
        for (size_t flips : {1, 1, 10, 100, 1000}) files.push_back(damaged(*original, flips));
        std::string noise(original->size(), '\0');
        for (char& c : noise) c = static_cast<char>(random());
        files.push_back(noise);

        for (size_t i = 0; i < files.size(); ++i) {
            SCOPED_TRACE(std::string(isOgg ? "Ogg Vorbis " : "wave ") + std::to_string(i));
            const std::string& bytes = files[i];
            VorbisSound vorbis(context);
            SoundBuffer plain(context);
            SoundBuffer& sound = isOgg ? static_cast<SoundBuffer&>(vorbis) : plain;
            SoundCreateInfo info = Info();
            sound.Create(&info);
            sound.SetStreaming(true);
            sound.streamState().calls.terminate = CountedTerminate;
            terminations = 0;
            const size_t refills = recorder.CountOf(".Unlock");
            if (sound.Load(Write("damaged", bytes).c_str()) == 0) {
                ++streamed;
                ASSERT_TRUE(recorder.WaitForCount(".Unlock", refills + 2));
                sound.Play();
                PlayThrough(sound);
                EXPECT_FALSE(sound.IsStreamThreadAlive());
            }
            sound.Close();
            EXPECT_EQ(0, terminations);
            // Whole, from memory: loaded, refused, or (a wave image that is
            // not one) raised.
            sound.SetStreaming(false);
            try {
                sound.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()));
            } catch (const SoundException&) {
                EXPECT_FALSE(isOgg);
            }
            sound.Close();
            EXPECT_EQ(0, recorder.live);
        }
        // Damage that leaves a file playable is played through, not only refused.
        EXPECT_GE(streamed, 3);
    }
}

TEST_F(StreamTest, FiveHundredStreamsLeaveNoThreadOrHandleBehind) {
    const std::string path =
        Write("cycle.ogg", ogg_builder::Encode(ogg_builder::Sweep(1, 22050, 1.0), 1, 22050));
    VorbisSound sound(context);
    SoundCreateInfo info = Info();
    sound.Create(&info);
    sound.SetStreaming(true);
    terminations = 0;
    sound.streamState().calls.terminate = CountedTerminate;
    const auto cycle = [&] {
        ASSERT_EQ(0, sound.Load(path.c_str()));
        ASSERT_EQ(0, sound.Play());
        ASSERT_EQ(0, sound.Stop());
        ASSERT_EQ(0, sound.Close());
    };
    // The first cycle may set up what the process keeps (the run-time's
    // data of a thread, the decoder's tables).
    cycle();
    const DWORD handles = ProcessHandles();
    const int threads = test::ThreadsOfThisProcess();
    for (int i = 0; i < 500; ++i) cycle();
    EXPECT_EQ(handles, ProcessHandles());
    EXPECT_EQ(threads, test::ThreadsOfThisProcess());
    // No Close had to wait out the stop wait.
    EXPECT_EQ(0, terminations);
    EXPECT_EQ(0, recorder.live);
}

namespace {

// A report callback of the test's that waits on a window of the game's
// thread while it is shown the report of a stream thread.
HWND gameWindow = nullptr;
DWORD gameThread = 0;
std::atomic<bool> sending{false};
std::atomic<bool> answered{false};
void SOUND_CALL SendToTheGamesWindow(int32_t, const char*) {
    if (GetCurrentThreadId() == gameThread) return;
    sending = true;
    SendMessageA(gameWindow, WM_NULL, 0, 0);
    answered = true;
}

DWORD WINAPI LoadALibrary(void*) {
    HMODULE library = LoadLibraryA("version.dll");
    if (library != nullptr) FreeLibrary(library);
    return library != nullptr ? 0 : 1;
}

}  // namespace

TEST_F(StreamTest, RefillsThatKeepFailingAreReportedOnceAndEndTheStream) {
    SoundBuffer sound(context);
    Open(sound, "long.wav", PcmWave(2, 44100, 16, PatternBytes(4 * 176400)));
    ASSERT_EQ(0, sound.Play());
    // The buffer is lost for good, as when the player's headset is gone: the
    // device plays on, half after half, and every refill fails.
    recorder.Fail("Lock", DSERR_BUFFERLOST);
    for (uint32_t half = 1; half < 10 && sound.IsStreamThreadAlive(); ++half) {
        const size_t locks = recorder.CountOf(".Lock(");
        LastBuffer().playCursor = (half % 2) * kHalf;
        EXPECT_TRUE(test::WaitUntil(
            [&] { return recorder.CountOf(".Lock(") > locks || !sound.IsStreamThreadAlive(); }));
    }
    EXPECT_TRUE(test::WaitUntil([&] { return !sound.IsStreamThreadAlive(); }));
    EXPECT_EQ(RefillFailures::kInARowToEnd + 2, recorder.CountOf(".Lock("));
    EXPECT_EQ(std::vector<int32_t>{1067}, ReportedLines("sound_buffer.cpp"));
    EXPECT_FALSE(LastBuffer().playing);
    EXPECT_FALSE(sound.IsPlaying());
    EXPECT_EQ(0, terminations);
    EXPECT_EQ(0, sound.Close());
    EXPECT_EQ(0, recorder.live);
}

TEST_F(StreamTest, TheGamesExceptionFromAReportOnTheStreamThreadEndsTheStreamNotTheProcess) {
    HMODULE game = LoadLibraryA("sound_game_callbacks.dll");
    ASSERT_NE(nullptr, game);
    const auto throwing = reinterpret_cast<SoundReportCallback>(
        reinterpret_cast<void*>(GetProcAddress(game, "ThrowGameError")));
    const auto unwoundGameFrames = reinterpret_cast<int(SOUND_CALL*)()>(
        reinterpret_cast<void*>(GetProcAddress(game, "UnwoundGameFrames")));
    ASSERT_NE(nullptr, throwing);
    ASSERT_NE(nullptr, unwoundGameFrames);
    SoundBuffer sound(context);
    Open(sound, "long.wav", PcmWave(2, 44100, 16, PatternBytes(4 * 176400)), true);
    ASSERT_EQ(0, sound.Play());
    context.reports.SetReportCallback(throwing);
    recorder.Fail("Lock", DSERR_BUFFERLOST);
    LastBuffer().playCursor = kHalf;
    // The stream ends as after refills that failed for good; the callback's
    // own frame was unwound, and the process goes on.
    EXPECT_TRUE(test::WaitUntil([&] { return !sound.IsStreamThreadAlive(); }));
    EXPECT_EQ(1, unwoundGameFrames());
    EXPECT_FALSE(LastBuffer().playing);
    EXPECT_TRUE(sound.halted);
    context.reports.SetReportCallback(nullptr);
    EXPECT_EQ(0, sound.Close());
    EXPECT_EQ(0, terminations);
    EXPECT_EQ(0, recorder.live);
    // A stream of the same sound plays again.
    recorder.Fail("Lock", DS_OK);
    Open(sound, "again.wav", PcmWave(2, 44100, 16, PatternBytes(176400)));
    EXPECT_TRUE(sound.IsStreamThreadAlive());
    sound.Close();
    FreeLibrary(game);
}

TEST_F(StreamTest, AReportThatWaitsOnTheGamesWindowCompletesWhileCloseWaitsForTheThread) {
    gameThread = GetCurrentThreadId();
    gameWindow = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, gameWindow);
    sending = false;
    answered = false;
    SoundBuffer sound(context);
    Open(sound, "long.wav", PcmWave(2, 44100, 16, PatternBytes(4 * 176400)));
    ASSERT_EQ(0, sound.Play());
    context.reports.SetReportCallback(SendToTheGamesWindow);
    recorder.Fail("Lock", DSERR_BUFFERLOST);
    LastBuffer().playCursor = kHalf;
    ASSERT_TRUE(test::WaitUntil([] { return sending.load(); }));
    // The game closes the sound while the report waits for its window.
    EXPECT_EQ(0, sound.Close());
    EXPECT_TRUE(answered);
    EXPECT_EQ(0, terminations);
    EXPECT_EQ(0, recorder.live);
    DestroyWindow(gameWindow);
}

TEST_F(StreamTest, AReleasedThreadIsLetEndHoweverLongTheSystemTakesToEndIt) {
    HMODULE slow = LoadLibraryA("slow_thread_detach.dll");
    ASSERT_NE(nullptr, slow);
    const auto slowThreadDetach = reinterpret_cast<void (*)(LONG)>(
        reinterpret_cast<void*>(GetProcAddress(slow, "SlowThreadDetach")));
    ASSERT_NE(nullptr, slowThreadDetach);
    SoundBuffer sound(context);
    Open(sound, "long.wav", PcmWave(2, 44100, 16, PatternBytes(4 * 176400)));
    // Released, the thread ends in the slow DLL's detach, longer than the
    // stop wait, holding the loader lock.
    slowThreadDetach(1);
    EXPECT_EQ(0, sound.Close());
    slowThreadDetach(0);
    EXPECT_EQ(0, terminations);
    // Once that detach is over, the loader lock is free: a library loads.
    HANDLE loader = CreateThread(nullptr, 0, LoadALibrary, nullptr, 0, nullptr);
    ASSERT_NE(nullptr, loader);
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(loader, 10000));
    CloseHandle(loader);
    FreeLibrary(slow);
}
