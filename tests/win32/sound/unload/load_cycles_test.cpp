// A game may load and unload sound.dll many times in one run. Each cycle
// must give back what it took: handles and TLS indexes (the system has about
// a thousand of those; the run-time's thread library used to keep one of
// each cycle, and two handles).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "ogg_builder.h"
#include "sound_api.h"
#include "test_support.h"

namespace {

// Open handles of this process. The system's own count is not kept by Wine,
// so the handle values are tried: they are small multiples of 4.
int OpenHandles() {
    int open = 0;
    DWORD flags = 0;
    for (ULONG_PTR value = 4; value < 0x10000; value += 4) {
        open += GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags) != FALSE;
    }
    return open;
}

// The TLS index the system would give next.
DWORD NextTlsIndex() {
    const DWORD index = TlsAlloc();
    TlsFree(index);
    return index;
}

enum class Use { kNothing, kEntries, kStream };

// Loads the library, uses it and unloads it.
void Cycle(Use use, const std::string& music) {
    HMODULE library = LoadLibraryA("sound.dll");
    ASSERT_NE(nullptr, library);
    if (use != Use::kNothing) {
        SoundApi* api = reinterpret_cast<GetSoundApiFunction>(
            reinterpret_cast<void*>(GetProcAddress(library, "GetSoundApi")))();
        api->SetFailureMode(kSoundFailuresReturn);
        ASSERT_EQ(0, api->CreateDevice(GetDesktopWindow())) << api->GetLastFailureText();
        // A wave image that is not one: raised inside, returned here.
        SoundBase* sound = api->CreateSound(false);
        ASSERT_NE(nullptr, sound);
        const char notWave[] = "RIFF\x01\x00\x00\x00WAVE";
        EXPECT_EQ(1, sound->LoadFromMemory(notWave, sizeof notWave));
        EXPECT_NE(std::string(), api->GetLastFailureText());
        api->DestroySound(sound);
        if (use == Use::kStream) {
            SoundBase* stream = api->CreateOggSound(false);
            stream->SetStreaming(true);
            ASSERT_EQ(0, stream->Load(music.c_str())) << api->GetLastFailureText();
            ASSERT_EQ(0, stream->Play());
            EXPECT_TRUE(test::WaitUntil([&] { return stream->GetPosition() > 50; }, 5000));
            EXPECT_EQ(0, stream->Stop());
            api->DestroySound(stream);
        }
        api->Shutdown();
    }
    EXPECT_TRUE(FreeLibrary(library));
}

}  // namespace

TEST(LoadCycles, FiftyLoadsAndUnloadsLeaveNoHandleOrTlsIndexBehind) {
    test::ScratchFolder folder("load_cycles");
    const std::string music = folder / "music.ogg";
    ASSERT_TRUE(test::WriteFileBytes(
        music, ogg_builder::Encode(ogg_builder::Sweep(2, 44100, 1.0), 2, 44100)));
    const struct {
        const char* name;
        Use use;
    } cases[] = {
        {"nothing called", Use::kNothing},
        {"the device opened, a raise, shut down", Use::kEntries},
        {"a stream played on the device", Use::kStream},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first load also loads the system's libraries that stay.
        Cycle(c.use, music);
        const int handles = OpenHandles();
        const DWORD tlsIndex = NextTlsIndex();
        for (int i = 0; i < 50 && !HasFatalFailure(); ++i) Cycle(c.use, music);
        // The device's threads end after the last unload, with their handles.
        EXPECT_TRUE(test::WaitUntil([&] { return OpenHandles() <= handles; }))
            << OpenHandles() - handles << " handles more than before";
        EXPECT_EQ(tlsIndex, NextTlsIndex());
    }
}
