// Unloading sound.dll while its stream player plays: the system unloads a
// library under its loader lock, where the stream thread cannot exit, and the
// unload must still end, with the thread gone. The same with the shut-down
// entry that a game calls first.
#include <windows.h>

#include <gtest/gtest.h>

#include "ogg_builder.h"
#include "sound_api.h"
#include "test_support.h"

TEST(StreamUnload, UnloadingWhileTheStreamPlayerPlaysEndsItsThreadAndReturns) {
    test::ScratchFolder folder("stream_unload");
    const std::string path = folder / "music.ogg";
    ASSERT_TRUE(test::WriteFileBytes(
        path, ogg_builder::Encode(ogg_builder::Sweep(2, 44100, 1.0), 2, 44100)));

    for (bool shutDownFirst : {false, true}) {
        SCOPED_TRACE(shutDownFirst ? "shut down, then unloaded" : "unloaded while playing");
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
        ASSERT_EQ(0, api->PlayerLoad(path.c_str())) << api->GetLastFailureText();
        ASSERT_EQ(0, api->PlayerPlay());
        EXPECT_EQ(withDevice + 1, test::ThreadsOfThisProcess());
        // Playing, and refilled by its thread.
        EXPECT_TRUE(test::WaitUntil([&] { return api->PlayerGetPosition() > 300; }, 5000));

        if (shutDownFirst) {
            EXPECT_EQ(0, api->Shutdown());
            EXPECT_FALSE(api->PlayerIsPlaying());
            EXPECT_TRUE(
                test::WaitUntil([&] { return test::ThreadsOfThisProcess() <= threads; }, 2000));
        }
        const DWORD start = GetTickCount();
        EXPECT_TRUE(FreeLibrary(library));
        const DWORD unloadMs = GetTickCount() - start;
        RecordProperty(shutDownFirst ? "unload_after_shut_down_ms" : "unload_while_playing_ms",
                       static_cast<int>(unloadMs));
        // Ended without waiting out the stream thread's stop wait, and the
        // stream thread is gone. Unloaded without the shut-down, the library
        // leaves the device open (its thread cannot end under the loader
        // lock), and the device's threads with it.
        EXPECT_LT(unloadMs, 2000u);
        const int left = shutDownFirst ? threads : withDevice;
        EXPECT_TRUE(test::WaitUntil([&] { return test::ThreadsOfThisProcess() <= left; }, 2000));
    }
}
