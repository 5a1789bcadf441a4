// The entry table as a game uses it, on the fake device: the table's shape,
// the device and the pools, sound sets played through voice handles, the
// game's own sounds, failures read instead of caught, and the game's code
// that a report runs calling the library.
#include <gtest/gtest.h>

#include <functional>

#include "api/sound_api_win32.h"
#include "core/wave_chunks.h"
#include "fake_direct_sound.h"
#include "ogg_builder.h"
#include "test_support.h"
#include "wave_builder.h"

namespace {

// The text of every report passed to Capture, in order. It is cleared in SetUp and before each
// case that counts reports.
std::vector<std::string> reports;
// What the game's code does in the first report that it is shown, if anything.
std::function<void()> inFirstReport;
// The report callback. The action is moved out and inFirstReport is set to null before the action
// runs, so a report raised by the action itself finds nothing to run. Only the first report after
// arming runs the action. The explicit null is needed because a std::function that has been moved
// from is left in an unspecified state.
void SOUND_CALL Capture(int32_t, const char* text) {
    reports.push_back(text);
    if (!inFirstReport) return;
    const std::function<void()> action = std::move(inFirstReport);
    inFirstReport = nullptr;
    action();
}

// Puts the library on the fake device. The default device is set and openDevice is pointed at the
// fake before the entries are attached, so the library opens the fake.
class SoundApiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fake::SetDefaultDevice(&device);
        library.openDevice = fake::OpenDefaultDevice;
        AttachEntries(&library);
        api = GetSoundApi();
        api->SetReportCallback(Capture);
        // A g++ program cannot catch the raises of the game's compiler.
        api->SetFailureMode(kSoundFailuresReturn);
        reports.clear();
    }
    // Undoes SetUp in reverse order. It then checks that no fake object is left alive and that the
    // device is back to one reference, which means every reference the library took was released.
    void TearDown() override {
        inFirstReport = nullptr;
        api->Shutdown();
        api->SetFailureMode(kSoundFailuresRaise);
        api->SetReportCallback(nullptr);
        AttachEntries(nullptr);
        fake::SetDefaultDevice(nullptr);
        EXPECT_EQ(0, recorder.live);
        EXPECT_EQ(1u, device.references());
    }

    // A sound set folder of 16-bit mono wave files, one per content.
    std::string SetFolder(const std::vector<std::string>& contents) {
        // Files are named 0.wav, 1.wav and so on, in the order of contents. Each content is raw
        // sample bytes, so 800 bytes of 16-bit mono at 8000 Hz is 400 samples, or 50 ms.
        for (size_t i = 0; i < contents.size(); ++i) {
            test::WriteFileBytes(folder / (std::to_string(i) + ".wav"),
                                 wave_builder::PcmWave(1, 8000, 16, contents[i]));
        }
        // The whole scratch folder is the set, so any files written by an earlier call in the same
        // test stay in it.
        return folder.path();
    }

    // Device, pools of these sizes, every pooled sound attached.
    void Prepare(int32_t sources, int32_t voices) {
        ASSERT_EQ(0, api->CreateDevice(nullptr));
        ASSERT_EQ(0, api->CreatePools(sources, voices));
        ASSERT_EQ(0, api->CreateAll(false));
    }

    fake::Recorder recorder;
    fake::Device device{recorder};
    test::ScratchFolder folder{"sound_api"};
    SoundLibrary library;
    SoundApi* api = nullptr;
};

}  // namespace

// The entries are copied before GetSoundApi is called a second time, so the comparison shows that
// the second call leaves every entry as it was.
TEST_F(SoundApiTest, EveryCallFillsTheSameTableButEntry24) {
    SoundApi* first = GetSoundApi();
    // The table is read as an array of kSoundApiEntryCount pointers.
    void* const* entries = reinterpret_cast<void* const*>(first);
    const std::vector<void*> before(entries, entries + kSoundApiEntryCount);
    EXPECT_EQ(first, GetSoundApi());
    for (int i = 0; i < kSoundApiEntryCount; ++i) {
        EXPECT_EQ(before[i], entries[i]) << "entry " << i;
        EXPECT_EQ(i == kSoundApiReserved24, entries[i] == nullptr) << "entry " << i;
    }
    EXPECT_EQ(SOUND_LIBRARY_VERSION, first->GetVersion());
}

// Three voice slots and three handles. Each handle takes slot j in order, that slot records the
// handle as its owner, and each voice costs one DuplicateSoundBuffer call.
TEST_F(SoundApiTest, SetsArePlayedOnVoicesOfTheDevice) {
    Prepare(2, 3);
    const std::string set = SetFolder({std::string(800, '\x11'), std::string(800, '\x22')});
    EXPECT_EQ(2, api->CountSoundSetItems(set.c_str()));
    ASSERT_EQ(0, api->AddSoundSet(set.c_str(), 7, nullptr, true));
    EXPECT_TRUE(api->IsItemLoaded(7, 1));
    EXPECT_EQ(0, api->FindSoundSet(7));

    VoiceHandle handles[3] = {VoiceHandle(api), VoiceHandle(api), VoiceHandle(api)};
    for (VoiceHandle& handle : handles) ASSERT_EQ(0, handle.Start(7, 1));
    for (int32_t j = 0; j < 3; ++j) {
        SoundSlot* voice = api->GetVoiceSlot(j);
        ASSERT_NE(nullptr, voice);
        EXPECT_EQ(&handles[j], voice->owner);
        EXPECT_TRUE(handles[j].IsPlaying());
    }
    EXPECT_EQ(3u, recorder.CallsWith("DuplicateSoundBuffer").size());
    EXPECT_EQ(nullptr, api->GetVoiceSlot(3));

    // Stopping the set stops its voices. Clearing the sets leaves the handles invalid.
    ASSERT_EQ(0, api->StopSoundSet(7));
    EXPECT_FALSE(handles[0].IsPlaying());
    ASSERT_EQ(0, api->ClearSoundSets());
    EXPECT_EQ(-1, api->FindSoundSet(7));
    EXPECT_FALSE(handles[0].IsValid());
}

TEST_F(SoundApiTest, FailuresAreReadInsteadOfCaughtWhenTheGameAsksSo) {
    Prepare(1, 1);
    // With preload off, a path that names nothing is still accepted. Keys 0 to 9 fill ten sets,
    // and the eleventh, key 10, is refused.
    for (uint32_t key = 0; key < 10; ++key)
        ASSERT_EQ(0, api->AddSoundSet("none", key, nullptr, false));
    EXPECT_EQ(1, api->AddSoundSet("eleventh", 10, nullptr, false));
    // In return mode the failure comes back as 1, and its text names the source file, a line and
    // the refused key.
    const std::string text = api->GetLastFailureText();
    EXPECT_NE(std::string::npos, text.find("sound_table.cpp\n")) << text;
    EXPECT_NE(std::string::npos, text.find(" 50\n")) << text;
    EXPECT_NE(std::string::npos, text.find("10)")) << text;
    EXPECT_EQ(-1, api->FindSoundSet(10));

    // An item that is not a wave image: the raise of the sound object.
    ASSERT_EQ(0, api->ClearSoundSets());
    // A 16-byte image: a RIFF header and WAVE tag followed directly by a data tag, with no fmt
    // chunk and nothing after it.
    test::WriteFileBytes(folder / "broken.wav", std::string("RIFF\x01\0\0\0WAVEdata", 16));
    EXPECT_EQ(1, api->AddSoundSet((folder / "broken.wav").c_str(), 1, nullptr, true));
    EXPECT_NE(std::string::npos, std::string(api->GetLastFailureText()).find(" 244\n"));
    // The failed load leaves source slot 0 free, yet the set itself stays registered at index 0.
    EXPECT_FALSE(api->GetSourceSlot(0)->inUse);
    EXPECT_EQ(0, api->FindSoundSet(1));
}

TEST_F(SoundApiTest, ReleasingTheDeviceDetachesEverySoundAndItCanBeOpenedAgain) {
    Prepare(1, 1);
    const std::string set = SetFolder({std::string(800, '\x11')});
    ASSERT_EQ(0, api->AddSoundSet(set.c_str(), 1, nullptr, true));
    SoundBase* own = api->CreateSound(false);
    ASSERT_NE(nullptr, own);
    const std::string image = wave_builder::PcmWave(1, 8000, 16, std::string(80, '\x33'));
    ASSERT_EQ(0, own->LoadFromMemory(image.data(), static_cast<uint32_t>(image.size())));
    EXPECT_EQ(api->GetDevice(), &device);

    // Releasing the device detaches every sound. The game's own sound then refuses to play,
    // returning 1, and the pooled item is unloaded.
    ASSERT_EQ(0, api->ReleaseDevice());
    EXPECT_EQ(nullptr, api->GetDevice());
    EXPECT_EQ(0, recorder.live);
    EXPECT_EQ(1u, device.references());
    EXPECT_EQ(1, own->Play());
    EXPECT_FALSE(api->IsItemLoaded(1, 0));

    // Opened again: the pools' sounds are attached again, and the preloaded
    // sets load again with them; the game attaches its own sounds itself.
    ASSERT_EQ(0, api->CreateDevice(nullptr));
    ASSERT_EQ(0, api->CreateAll(false));
    EXPECT_TRUE(api->IsItemLoaded(1, 0));
    VoiceHandle voice(api);
    EXPECT_EQ(0, voice.Start(1, 0));
    // The game re-attaches its own sound by creating it again on the new device. Loading it then
    // succeeds.
    SoundCreateInfo info = {api->GetDevice(), 0};
    ASSERT_EQ(0, own->Create(&info));
    EXPECT_EQ(0, own->LoadFromMemory(image.data(), static_cast<uint32_t>(image.size())));
    EXPECT_EQ(0, api->DestroySound(own));
    // A second destroy of the same sound returns 1.
    EXPECT_EQ(1, api->DestroySound(own));
}

// Three source slots for three items, with the middle item empty.
TEST_F(SoundApiTest, APreloadedSetGoesOnPastAnItemWithoutSamplesAndLoadsOnceOnANewDevice) {
    Prepare(3, 1);
    const std::string set = SetFolder({std::string(800, '\x11'), "", std::string(800, '\x22')});
    ASSERT_EQ(0, api->AddSoundSet(set.c_str(), 1, nullptr, true)) << api->GetLastFailureText();
    EXPECT_TRUE(api->IsItemLoaded(1, 0));
    EXPECT_FALSE(api->IsItemLoaded(1, 1));
    EXPECT_TRUE(api->IsItemLoaded(1, 2));
    // The item without samples is refused before any buffer: one report that
    // says so, and the set goes on.
    ASSERT_EQ(1u, reports.size());
    EXPECT_NE(std::string::npos, reports[0].find(WaveScanText(WaveScan::kNoSamples))) << reports[0];
    EXPECT_NE(std::string::npos, reports[0].find("sound_buffer.cpp (255")) << reports[0];

    // A new device: CreateAll loads the set again, and a game that registers
    // its sets again, as it did at first, does not load them a second time.
    ASSERT_EQ(0, api->ReleaseDevice());
    // After the release, the two items with samples each cost one buffer on the new device. The
    // repeated AddSoundSet for key 1 costs none, and nothing is registered under key 2.
    const size_t buffers = recorder.CountOf("Device.CreateSoundBuffer");
    ASSERT_EQ(0, api->CreateDevice(nullptr));
    ASSERT_EQ(0, api->CreateAll(false));
    ASSERT_EQ(0, api->AddSoundSet(set.c_str(), 1, nullptr, true));
    EXPECT_EQ(buffers + 2, recorder.CountOf("Device.CreateSoundBuffer"));
    EXPECT_TRUE(api->IsItemLoaded(1, 2));
    EXPECT_EQ(-1, api->FindSoundSet(2));
}

// Shutdown closes the game's own sounds without destroying them. They can still be destroyed after
// a new device is created, and a new sound gets a pointer different from both.
TEST_F(SoundApiTest, ShutdownLeavesTheGamesOwnSoundsToTheGame) {
    Prepare(1, 1);
    const std::string image = wave_builder::PcmWave(1, 8000, 16, std::string(80, '\x33'));
    SoundBase* own = api->CreateSound(false);
    SoundBase* ownOgg = api->CreateOggSound(false);
    ASSERT_EQ(0, own->LoadFromMemory(image.data(), static_cast<uint32_t>(image.size())));

    ASSERT_EQ(0, api->Shutdown());
    EXPECT_EQ(0, recorder.live);
    // Closed and detached, not destroyed: every operation fails until the
    // game attaches the sound to a device again.
    EXPECT_EQ(1, own->Play());
    EXPECT_EQ(1, own->LoadFromMemory(image.data(), static_cast<uint32_t>(image.size())));
    EXPECT_FALSE(ownOgg->IsPlaying());

    ASSERT_EQ(0, api->CreateDevice(nullptr));
    SoundBase* next = api->CreateSound(false);
    EXPECT_NE(own, next);
    EXPECT_NE(ownOgg, next);
    EXPECT_EQ(0, api->DestroySound(own));
    EXPECT_EQ(0, api->DestroySound(ownOgg));
    EXPECT_EQ(0, next->LoadFromMemory(image.data(), static_cast<uint32_t>(image.size())));
    EXPECT_EQ(0, api->DestroySound(next));
}

// Without CreateDevice, CreateAll fails with 1 and CreateSound returns null. Pool sizes of 0 are
// accepted, while a negative size or one above kMaxPoolSlots is refused. The pan range 5 to 5 is
// refused, and symmetric ranges are accepted.
TEST_F(SoundApiTest, PoolSizesAndThePanExtentAreChecked) {
    EXPECT_EQ(1, api->CreatePools(-1, 4));
    EXPECT_EQ(1, api->CreatePools(4, SoundLibrary::kMaxPoolSlots + 1));
    EXPECT_EQ(0, api->CreatePools(0, 0));
    EXPECT_EQ(1, api->CreateAll(false));  // no device yet
    EXPECT_EQ(nullptr, api->CreateSound(false));
    EXPECT_EQ(1, api->SetPanExtent(5.0f, 5.0f));
    EXPECT_EQ(0, api->SetPanExtent(-100.0f, 100.0f));
    EXPECT_EQ(0, api->SetPanExtent(-320.0f, 320.0f));
}

// For each case, one DirectSound call fails with DSERR_BUFFERLOST while the operation runs. The
// first report then runs game code that closes, destroys or shuts down the sound it concerns. The
// operation must still end with its failure value, and the report must have run.
TEST_F(SoundApiTest, AReportsGameCodeThatClosesOrDestroysTheSoundEndsTheReportingOperation) {
    test::ScratchFolder musicFolder("sound_api_music");
    const std::string music = musicFolder / "music.ogg";
    ASSERT_TRUE(test::WriteFileBytes(
        music, ogg_builder::Encode(ogg_builder::Sweep(2, 44100, 1.0), 2, 44100)));
    const std::string set = SetFolder({std::string(800, '\x11')});
    const std::string image = wave_builder::PcmWave(1, 8000, 16, std::string(800, '\x33'));
    SoundBase* own = nullptr;
    // A placeholder that startVoice replaces with a handle on the library.
    VoiceHandle voice(nullptr);
    const auto loadPlayer = [&] { ASSERT_EQ(0, api->PlayerLoad(music.c_str())); };
    const auto loadOwn = [&] {
        own = api->CreateSound(false);
        ASSERT_NE(nullptr, own);
        ASSERT_EQ(0, own->LoadFromMemory(image.data(), static_cast<uint32_t>(image.size())));
    };
    const auto startVoice = [&] {
        ASSERT_EQ(0, api->AddSoundSet(set.c_str(), 1, nullptr, true));
        voice = VoiceHandle(api);
        ASSERT_EQ(0, voice.Start(1, 0));
    };
    const struct {
        const char* name;
        std::function<void()> prepare;
        const char* failing;
        std::function<void()> inReport;
        std::function<float()> operation;
        float failed;
    } cases[] = {
        {"the player plays, its volume fails, the game closes it", loadPlayer, "SetVolume",
         [&] { api->PlayerClose(); }, [&] { return static_cast<float>(api->PlayerPlay()); }, 1},
        {"the player plays, its volume fails, the game shuts the library down", loadPlayer,
         "SetVolume", [&] { api->Shutdown(); },
         [&] { return static_cast<float>(api->PlayerPlay()); }, 1},
        {"the player stops, the buffer's Stop fails, the game closes it", loadPlayer, "Stop",
         [&] { api->PlayerClose(); }, [&] { return static_cast<float>(api->PlayerStop()); }, 1},
        {"the player's level, the cursor fails, the game closes it", loadPlayer,
         "GetCurrentPosition", [&] { api->PlayerClose(); },
         [&] {
             // PlayerPlay's result is not checked. The level is read while the cursor fails, and
             // the failure value for a level is 0.
             api->PlayerPlay();
             return api->PlayerGetLevel(0);
         },
         0},
        {"a sound of the game's plays, the game releases the device", loadOwn, "SetCurrentPosition",
         [&] { api->ReleaseDevice(); }, [&] { return static_cast<float>(own->Play()); }, 1},
        {"a sound of the game's plays, the game destroys it", loadOwn, "SetVolume",
         [&] { api->DestroySound(own); }, [&] { return static_cast<float>(own->Play()); }, 1},
        {"a voice stops, the game shuts the library down", startVoice, "Stop",
         [&] { api->Shutdown(); }, [&] { return static_cast<float>(voice.Stop()); }, 1},
        {"a sound of the game's loads, its 3-D update fails, the game closes it",
         [&] {
             // A 3-D sound, so that loading it goes through SetAllParameters.
             own = api->CreateSound(true);
             ASSERT_NE(nullptr, own);
         },
         "SetAllParameters", [&] { own->Close(); },
         [&] {
             return static_cast<float>(
                 own->LoadFromMemory(image.data(), static_cast<uint32_t>(image.size())));
         },
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new device and pools, since the one before ended with Shutdown.
        Prepare(1, 2);
        c.prepare();
        reports.clear();
        recorder.Fail(c.failing, DSERR_BUFFERLOST);
        bool ran = false;
        // Capture clears this after its first use. TearDown clears it if no report ever came.
        inFirstReport = [&] {
            ran = true;
            c.inReport();
        };
        EXPECT_EQ(c.failed, c.operation());
        EXPECT_TRUE(ran);
        recorder.Fail(c.failing, DS_OK);
        // Whatever the game's code left behind is let go of as usual.
        EXPECT_EQ(0, api->Shutdown());
        // Frees a game sound left by the case. Where the case already destroyed it, this call only
        // returns 1, as the second destroy in the earlier test shows.
        if (own != nullptr) api->DestroySound(own);
        own = nullptr;
        EXPECT_EQ(0, recorder.live);
    }
}
