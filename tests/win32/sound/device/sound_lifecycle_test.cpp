/*
 * Exercises SoundBuffer's lifecycle against the fake device of the SoundTest fixture: construction
 * defaults, Create, Close, DuplicateInto and Destroy. Each test prepares a sound through the
 * fixture's Info or Load helpers and then checks two things: the sound's own fields, and the
 * device calls logged by recorder. In these tests recorder.live falls to 0 once every buffer has
 * been released. Clearing recorder.calls just before the step under test keeps setup calls out of
 * the comparison. Methods return 1 on failure and 0 on success.
 */
#include <gtest/gtest.h>

#include "core/pan_position.h"
#include "sound_test_fixture.h"

namespace {
// Four 16-bit samples; the duplicate test later reads the second one, -200, back through the
// shared sample pointer.
const std::string kImage = Wave16({100, -200, 300, -400});
}

TEST_F(SoundTest, ASoundThatIsNotReadyAnswersWithFailureValuesAndTouchesNoBuffer) {
    SoundBuffer fresh(context);
    SoundBuffer created(context);
    SoundCreateInfo info = Info();
    created.Create(&info);
    // Clear Create's own device calls, so the final emptiness check covers only the calls made in
    // the loop.
    recorder.calls.clear();
    for (SoundBuffer* sound : {&fresh, &created}) {
        EXPECT_FALSE(sound->IsReady());
        EXPECT_EQ(1, sound->Play());
        EXPECT_EQ(1, sound->Pause());
        EXPECT_EQ(1, sound->Stop());
        EXPECT_EQ(1, sound->SetVolume(-500));
        EXPECT_EQ(1, sound->SetPan(300));
        EXPECT_EQ(1, sound->SetFrequency(22050));
        EXPECT_EQ(1, sound->PlayAt(10.0f, 0.0f, 0.0f));
        EXPECT_FALSE(sound->IsPlaying());
        EXPECT_EQ(0, sound->GetPosition());
        EXPECT_EQ(0.0f, sound->GetLevel(0));
        EXPECT_EQ(0u, sound->GetLength());
        // Unlike volume, which keeps the -500 passed to the failing SetVolume, pan and frequency
        // stay at their zero defaults after their failing setters.
        EXPECT_EQ(0, sound->pan);
        EXPECT_EQ(0u, sound->frequency);
        EXPECT_EQ(-500, sound->volume);
    }
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_TRUE(deliveredReports.empty());
}

TEST_F(SoundTest, CreateKeepsTheDeviceAndReadsItsCapabilities) {
    SoundBuffer sound(context);
    SoundCreateInfo info = Info(true);
    EXPECT_EQ(0, sound.Create(&info));
    EXPECT_EQ(&device, sound.device());
    EXPECT_TRUE(sound.use3D());
    // The caps record handed to the device carries its size, 96; the flags are the ones the fake
    // device reports.
    EXPECT_EQ(96u, sound.deviceCaps().dwSize);
    EXPECT_EQ(static_cast<DWORD>(DSCAPS_SECONDARY16BIT | DSCAPS_SECONDARYSTEREO),
              sound.deviceCaps().dwFlags);
    // Create may be called again: a record with a null device still returns 0 and replaces the
    // kept device with null.
    SoundCreateInfo none = {nullptr, 0};
    EXPECT_EQ(0, sound.Create(&none));
    EXPECT_EQ(nullptr, sound.device());
}

TEST_F(SoundTest, CloseReleasesTheBufferAndKeepsTheSettings) {
    SoundBuffer noDevice(context);
    noDevice.volume = -100;
    // With no device there is nothing to release, yet Close still returns 0 and leaves the
    // settings alone.
    EXPECT_EQ(0, noDevice.Close());
    EXPECT_EQ(-100, noDevice.volume);

    SoundBuffer sound(context);
    Load(sound, kImage, true);
    sound.SetVolume(-300);
    sound.SetFrequency(22050);
    sound.loop = true;
    sound.Play();
    const uint32_t length = sound.lengthMs;
    recorder.calls.clear();
    EXPECT_EQ(0, sound.Close());
    // A playing sound is stopped and then rewound to position 0 before release, and the
    // expectation fixes that order.
    EXPECT_EQ((std::vector<std::string>{"Buffer1.Stop", "Buffer1.SetCurrentPosition(0)"}),
              recorder.calls);
    EXPECT_EQ(0, recorder.live);
    EXPECT_FALSE(sound.IsReady());
    EXPECT_EQ(nullptr, sound.buffer3D());
    EXPECT_EQ(nullptr, sound.samples().get());
    EXPECT_EQ(0u, sound.format().nSamplesPerSec);
    // Volume, frequency, loop, length, the 3D choice and the device all survive Close, so the same
    // object can be loaded again with its settings.
    EXPECT_EQ(-300, sound.volume);
    EXPECT_EQ(22050u, sound.frequency);
    EXPECT_TRUE(sound.loop);
    EXPECT_EQ(length, sound.lengthMs);
    EXPECT_TRUE(sound.use3D());
    EXPECT_EQ(&device, sound.device());

    recorder.calls.clear();
    // A second Close finds nothing to release and makes no device call.
    EXPECT_EQ(0, sound.Close());
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(SoundTest, DuplicatesShareTheSamplesAndOutliveTheSourcesClose) {
    SoundBuffer source(context);
    Load(source, kImage);
    SoundBuffer voice(context);
    SoundCreateInfo info = Info();
    voice.Create(&info);
    // The target must already be created with a device; the device duplicates Buffer1 into
    // Buffer2, which is then rewound to 0.
    ASSERT_EQ(0, source.DuplicateInto(&voice));
    EXPECT_TRUE(voice.IsReady());
    EXPECT_EQ(source.samples().get(), voice.samples().get());
    EXPECT_EQ(2, source.samples().use_count());
    EXPECT_EQ(source.lengthMs, voice.lengthMs);
    EXPECT_EQ(44100u, voice.format().nSamplesPerSec);
    EXPECT_EQ(1u, recorder.CallsWith("Device.DuplicateSoundBuffer(Buffer1)").size());
    EXPECT_EQ(1u, recorder.CallsWith("Buffer2.SetCurrentPosition(0)").size());

    const uint8_t* bytes = voice.samples().get();
    // Closing the source drops its share of the samples; the duplicate keeps the same bytes, still
    // readable.
    source.Close();
    EXPECT_EQ(1, voice.samples().use_count());
    EXPECT_EQ(bytes, voice.samples().get());
    EXPECT_EQ(-200, reinterpret_cast<const int16_t*>(voice.samples().get())[1]);
    EXPECT_EQ(0, voice.Play());
    EXPECT_TRUE(voice.IsPlaying());
    voice.Close();
    EXPECT_EQ(0, recorder.live);
    EXPECT_TRUE(deliveredReports.empty());
}

TEST_F(SoundTest, ADuplicateOfA3DSoundGetsItsOwn3DInterfaceAndParameters) {
    SoundBuffer source(context);
    Load(source, kImage, true);
    SoundBuffer voice(context);
    SoundCreateInfo info = Info(true);
    voice.Create(&info);
    DS3DBUFFER placed = voice.params3D();
    placed.vPosition = {1.0f, 2.0f, 3.0f};
    // Parameters set before the duplicate exists must reach the new 3D interface during
    // DuplicateInto.
    voice.Set3DParameters(&placed);
    ASSERT_EQ(0, source.DuplicateInto(&voice));
    EXPECT_NE(nullptr, voice.buffer3D());
    EXPECT_EQ(1u, recorder.CallsWith("Buffer2/3D.SetAllParameters(1,2,3;0)").size());
}

TEST_F(SoundTest, NoDuplicateFromAStreamOrASoundThatIsNotReady) {
    SoundBuffer notReady(context);
    SoundBuffer stream(context);
    Load(stream, kImage);
    stream.SetStreaming(true);
    SoundBuffer target(context);
    SoundCreateInfo info = Info();
    target.Create(&info);
    recorder.calls.clear();
    EXPECT_EQ(1, notReady.DuplicateInto(&target));
    EXPECT_EQ(1, stream.DuplicateInto(&target));
    // A null target is refused the same way, with no device call.
    EXPECT_EQ(1, stream.DuplicateInto(nullptr));
    EXPECT_FALSE(target.IsReady());
    EXPECT_EQ(nullptr, target.samples().get());
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(SoundTest, ADuplicateReplacesWhatTheTargetHeldAndRefusesItselfOrATargetWithoutDevice) {
    SoundBuffer source(context);
    Load(source, kImage);
    source.loop = true;
    ASSERT_EQ(0, source.Play());
    // Into itself: refused, and the looping sound still stops and closes.
    EXPECT_EQ(1, source.DuplicateInto(&source));
    EXPECT_EQ(0, source.Stop());
    EXPECT_FALSE(LastBuffer().playing);

    // A loaded, looping target lets go of its own buffer first.
    SoundBuffer target(context);
    Load(target, kImage);
    // Keep the target's own fake buffer in order to check, after duplication, that it was stopped
    // and fully released.
    fake::Buffer& targetsOwn = LastBuffer();
    target.loop = true;
    ASSERT_EQ(0, target.Play());
    ASSERT_EQ(0, source.DuplicateInto(&target));
    EXPECT_EQ(0u, targetsOwn.references);
    EXPECT_FALSE(targetsOwn.playing);

    // A target never created gets nothing that its Close could not release.
    SoundBuffer uncreated(context);
    EXPECT_EQ(1, source.DuplicateInto(&uncreated));
    EXPECT_FALSE(uncreated.IsReady());
    EXPECT_EQ(nullptr, uncreated.buffer());

    source.Close();
    target.Close();
    EXPECT_EQ(0, recorder.live);
}

TEST_F(SoundTest, NullRecordsAreRefused) {
    SoundBuffer sound(context);
    EXPECT_EQ(1, sound.Create(nullptr));
    EXPECT_EQ(nullptr, sound.device());
    Load(sound, kImage, true);
    EXPECT_EQ(1, sound.Set3DParameters(nullptr));
    EXPECT_EQ(1, sound.Load(nullptr));
}

TEST_F(SoundTest, DestroyClosesAndFreesOnlyWhenAsked) {
    SoundBuffer* heap = new SoundBuffer(context);
    Load(*heap, kImage);
    EXPECT_EQ(1, recorder.live);
    // Destroy(1) frees the heap object, returns its address and leaves no live buffer.
    EXPECT_EQ(heap, heap->Destroy(1));
    EXPECT_EQ(0, recorder.live);

    // Stack storage must not be freed, so Destroy(0) only closes the sound and returns the storage
    // address.
    alignas(SoundBuffer) unsigned char storage[sizeof(SoundBuffer)];
    SoundBuffer* placed = new (storage) SoundBuffer(context);
    Load(*placed, kImage);
    EXPECT_EQ(static_cast<void*>(storage), placed->Destroy(0));
    EXPECT_EQ(0, recorder.live);
}

TEST_F(SoundTest, ConstructingASoundResetsTheLibraryPanExtent) {
    // Preset values show that the constructor overwrites the shared extent with ±320.
    context.panExtentMin = -10.0f;
    context.panExtentMax = 99.0f;
    SoundBuffer sound(context);
    EXPECT_EQ(-320.0f, context.panExtentMin);
    EXPECT_EQ(320.0f, context.panExtentMax);
    EXPECT_EQ(0, sound.pan);
    EXPECT_EQ(0, sound.volume);
    EXPECT_FALSE(sound.loop || sound.streaming || sound.halted || sound.playing);
    EXPECT_EQ(64u, sound.params3D().dwSize);
    EXPECT_EQ(360u, sound.params3D().dwInsideConeAngle);
    EXPECT_EQ(1.0f, sound.params3D().vConeOrientation.z);
    EXPECT_EQ(1000000000.0f, sound.params3D().flMaxDistance);
}
