// Unloading the library while its stream player plays: the system unloads a
// library under its loader lock, where the stream thread cannot exit, and the
// unload must still end, with the thread gone. The same with the shut-down
// that a game calls first.
#include <windows.h>

#include <gtest/gtest.h>

#include "device/direct_sound_win32.h"
#include "ogg_builder.h"
#include "sound_api.h"
#include "test_support.h"

namespace {

using PlayerFunction = SoundBase*(SOUND_CALL*)();
using ShutDownFunction = void(SOUND_CALL*)();

template <typename Function>
Function Export(HMODULE library, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

}  // namespace

TEST(StreamUnload, UnloadingWhileTheStreamPlayerPlaysEndsItsThreadAndReturns) {
    test::ScratchFolder folder("stream_unload");
    const std::string path = folder / "music.ogg";
    ASSERT_TRUE(test::WriteFileBytes(
        path, ogg_builder::Encode(ogg_builder::Sweep(2, 44100, 1.0), 2, 44100)));
    IDirectSound8* device = nullptr;
    ASSERT_EQ(DS_OK, DirectSoundCreate8(nullptr, &device, nullptr));
    ASSERT_EQ(DS_OK, device->SetCooperativeLevel(GetDesktopWindow(), DSSCL_PRIORITY));

    for (bool shutDownFirst : {false, true}) {
        SCOPED_TRACE(shutDownFirst ? "shut down, then unloaded" : "unloaded while playing");
        const int threads = test::ThreadsOfThisProcess();
        HMODULE library = LoadLibraryA("stream_player_probe.dll");
        ASSERT_NE(nullptr, library);
        SoundBase* player = Export<PlayerFunction>(library, "ProbeStreamPlayer")();
        // Built at load, streaming and looping, without a device.
        EXPECT_TRUE(player->streaming);
        EXPECT_TRUE(player->loop);
        EXPECT_EQ(1, player->Play());

        SoundCreateInfo info = {device, 0};
        player->Create(&info);
        ASSERT_EQ(0, player->Load(path.c_str()));
        ASSERT_EQ(0, player->Play());
        EXPECT_EQ(threads + 1, test::ThreadsOfThisProcess());
        // Playing, and refilled by its thread.
        EXPECT_TRUE(test::WaitUntil([&] { return player->GetPosition() > 300; }, 5000));

        if (shutDownFirst) {
            Export<ShutDownFunction>(library, "ProbeShutDown")();
            EXPECT_EQ(threads, test::ThreadsOfThisProcess());
            EXPECT_FALSE(player->IsPlaying());
        }
        const DWORD start = GetTickCount();
        EXPECT_TRUE(FreeLibrary(library));
        const DWORD unloadMs = GetTickCount() - start;
        RecordProperty(shutDownFirst ? "unload_after_shut_down_ms" : "unload_while_playing_ms",
                       static_cast<int>(unloadMs));
        // Ended without waiting out the stream thread's stop wait.
        EXPECT_LT(unloadMs, 2000u);
        EXPECT_TRUE(test::WaitUntil([&] { return test::ThreadsOfThisProcess() == threads; }, 2000));
    }
    device->Release();
}
