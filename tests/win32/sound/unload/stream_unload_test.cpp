// Unloading sound.dll while a stream plays, the stream player's or one of the
// game's own sounds: the system unloads a library under its loader lock,
// where a stream thread cannot exit, and the unload must still end at once,
// with the thread gone. The same with the shut-down entry that a game calls
// first, and right after a stream started, before its thread could.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "ogg_builder.h"
#include "sound_api.h"
#include "test_support.h"

namespace {

enum class Streaming { kPlayer, kGamesOwnSound };

}  // namespace

TEST(StreamUnload, UnloadingWhileAStreamPlaysEndsItsThreadAndReturns) {
    test::ScratchFolder folder("stream_unload");
    const std::string path = folder / "music.ogg";
    ASSERT_TRUE(test::WriteFileBytes(
        path, ogg_builder::Encode(ogg_builder::Sweep(2, 44100, 1.0), 2, 44100)));

    const struct {
        const char* name;
        Streaming streaming;
        bool shutDownFirst;
        const char* property;
    } cases[] = {
        {"the stream player, unloaded while playing", Streaming::kPlayer, false,
         "unload_while_playing_ms"},
        {"a sound of the game's own, unloaded while playing", Streaming::kGamesOwnSound, false,
         "unload_while_game_stream_plays_ms"},
        {"the stream player, shut down, then unloaded", Streaming::kPlayer, true,
         "unload_after_shut_down_ms"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int threads = test::ThreadsOfThisProcess();
        HMODULE library = LoadLibraryA("sound.dll");
        ASSERT_NE(nullptr, library);
        auto getSoundApi = reinterpret_cast<GetSoundApiFunction>(
            reinterpret_cast<void*>(GetProcAddress(library, "GetSoundApi")));
        SoundApi* api = getSoundApi();
        api->SetFailureMode(kSoundFailuresReturn);
        // Built at load, streaming and looping, without a device.
        SoundBase* player = api->GetPlayer();
        EXPECT_TRUE(player->streaming);
        EXPECT_TRUE(player->loop);
        EXPECT_EQ(1, api->PlayerPlay());

        ASSERT_EQ(0, api->CreateDevice(GetDesktopWindow())) << api->GetLastFailureText();
        const int withDevice = test::ThreadsOfThisProcess();
        SoundBase* sound = player;
        if (c.streaming == Streaming::kGamesOwnSound) {
            sound = api->CreateOggSound(false);
            ASSERT_NE(nullptr, sound);
            sound->SetStreaming(true);
        }
        ASSERT_EQ(0, sound->Load(path.c_str())) << api->GetLastFailureText();
        ASSERT_EQ(0, sound->Play());
        EXPECT_EQ(withDevice + 1, test::ThreadsOfThisProcess());
        // Playing, and refilled by its thread.
        EXPECT_TRUE(test::WaitUntil([&] { return sound->GetPosition() > 300; }, 5000));

        if (c.shutDownFirst) {
            EXPECT_EQ(0, api->Shutdown());
            EXPECT_FALSE(api->PlayerIsPlaying());
            EXPECT_TRUE(
                test::WaitUntil([&] { return test::ThreadsOfThisProcess() <= threads; }, 2000));
        }
        const DWORD start = GetTickCount();
        EXPECT_TRUE(FreeLibrary(library));
        const DWORD unloadMs = GetTickCount() - start;
        RecordProperty(c.property, static_cast<int>(unloadMs));
        // Ended without waiting out the stream thread's stop wait, and the
        // stream thread is gone. Unloaded without the shut-down, the library
        // leaves the device open (its thread cannot end under the loader
        // lock), and the device's threads with it.
        EXPECT_LT(unloadMs, 2000u);
        const int left = c.shutDownFirst ? threads : withDevice;
        EXPECT_TRUE(test::WaitUntil([&] { return test::ThreadsOfThisProcess() <= left; }, 2000));
    }
}

TEST(StreamUnload, UnloadingRightAfterAStreamStartedEndsItsThreadAtOnce) {
    test::ScratchFolder folder("stream_unload_at_start");
    const std::string path = folder / "music.ogg";
    ASSERT_TRUE(test::WriteFileBytes(
        path, ogg_builder::Encode(ogg_builder::Sweep(2, 44100, 1.0), 2, 44100)));
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    constexpr int kRuns = 10;
    std::vector<double> unloadMs;
    for (int run = 0; run < kRuns; ++run) {
        HMODULE library = LoadLibraryA("sound.dll");
        ASSERT_NE(nullptr, library);
        auto getSoundApi = reinterpret_cast<GetSoundApiFunction>(
            reinterpret_cast<void*>(GetProcAddress(library, "GetSoundApi")));
        SoundApi* api = getSoundApi();
        api->SetFailureMode(kSoundFailuresReturn);
        ASSERT_EQ(0, api->CreateDevice(GetDesktopWindow())) << api->GetLastFailureText();
        // The stream's thread is made here; it cannot start while the unload
        // holds the loader lock.
        ASSERT_EQ(0, api->PlayerLoad(path.c_str())) << api->GetLastFailureText();
        LARGE_INTEGER start;
        LARGE_INTEGER end;
        QueryPerformanceCounter(&start);
        EXPECT_TRUE(FreeLibrary(library));
        QueryPerformanceCounter(&end);
        unloadMs.push_back(1000.0 * (end.QuadPart - start.QuadPart) / frequency.QuadPart);
        // Without waiting out the stream thread's stop wait of 2000 ms.
        EXPECT_LT(unloadMs.back(), 2000.0) << "run " << run;
    }
    std::sort(unloadMs.begin(), unloadMs.end());
    std::printf("unload right after a stream started, %d runs: median %.1f ms, most %.1f ms\n",
                kRuns, unloadMs[kRuns / 2], unloadMs.back());
    RecordProperty("unload_at_stream_start_median_ms", static_cast<int>(unloadMs[kRuns / 2]));
    RecordProperty("unload_at_stream_start_most_ms", static_cast<int>(unloadMs.back()));
}
