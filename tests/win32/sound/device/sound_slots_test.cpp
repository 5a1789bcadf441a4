// The game's compiled code calls the sound operations by their position in
// the table of virtual operations; these are the positions it relies on.
#include <gtest/gtest.h>

#include "sound_test_fixture.h"
#include "test_support.h"

namespace {

// Reads the object's first word as its table of virtual operations and calls entry slot with the
// thiscall convention, passing the object as this. The slot numbers below therefore depend on the
// order of SoundBase's virtual operations.
template <typename Result, typename... Args>
Result CallSlot(SoundBase* object, int slot, Args... args) {
    typedef Result(__attribute__((thiscall)) * Entry)(SoundBase*, Args...);
    void** table = *reinterpret_cast<void***>(object);
    return reinterpret_cast<Entry>(table[slot])(object, args...);
}

}  // namespace

TEST_F(SoundTest, EverySlotRunsItsOperation) {
    std::vector<int16_t> values(44100, 0);
    values[0] = -16384;
    const std::string image = Wave16(values);
    test::ScratchFolder folder("sound_slots");
    const std::string path = folder / "slot.wav";
    ASSERT_TRUE(test::WriteFileBytes(path, image));

    SoundBuffer* sound = new SoundBuffer(context);
    SoundBase* base = sound;
    SoundCreateInfo info = Info();

    EXPECT_EQ(0, (CallSlot<int, SoundCreateInfo*>(base, 1, &info)));
    EXPECT_EQ(&device, sound->device());
    EXPECT_EQ(0, (CallSlot<int, const char*>(base, 7, path.c_str())));
    EXPECT_TRUE(sound->IsReady());
    EXPECT_EQ(0, (CallSlot<int, int32_t>(base, 8, -77)));
    EXPECT_EQ(-77, sound->volume);
    EXPECT_EQ(0, (CallSlot<int, int32_t>(base, 9, 55)));
    EXPECT_EQ(55, sound->pan);
    EXPECT_EQ(0, (CallSlot<int, uint32_t>(base, 15, 12345u)));
    EXPECT_EQ(12345u, sound->frequency);
    // Slot 12 is PlayAt: x = 160 pans to 5000 and plays without looping.
    EXPECT_EQ(0, (CallSlot<int, float, float, float>(base, 12, 160.0f, 9.0f, 9.0f)));
    EXPECT_EQ(5000, sound->pan);
    EXPECT_EQ("Buffer1.Play(0)", recorder.calls.back());
    EXPECT_TRUE((CallSlot<bool>(base, 10)));
    EXPECT_EQ("Buffer1.GetStatus", recorder.calls.back());
    // Right after Play the cursor is at 0, where the first sample, -16384, gives level 0.5.
    EXPECT_FLOAT_EQ(0.5f, (CallSlot<float, uint32_t>(base, 14, 0u)));
    LastBuffer().playCursor = 8820;
    // The mono 16-bit image plays 88200 bytes a second, so a cursor of 8820 bytes is 100 ms.
    EXPECT_EQ(100, (CallSlot<int32_t>(base, 16)));

    SoundBuffer target(context);
    SoundCreateInfo targetInfo = Info();
    target.Create(&targetInfo);
    EXPECT_EQ(0, (CallSlot<int, SoundBuffer*>(base, 13, &target)));
    EXPECT_TRUE(target.IsReady());

    EXPECT_EQ(0, (CallSlot<int>(base, 4)));
    EXPECT_EQ("Buffer1.Stop", recorder.calls.back());
    EXPECT_TRUE(sound->halted);
    EXPECT_EQ(0, (CallSlot<int>(base, 3)));
    EXPECT_FALSE(sound->halted);
    EXPECT_EQ(0, (CallSlot<int>(base, 5)));
    EXPECT_EQ("Buffer1.SetCurrentPosition(0)", recorder.calls.back());
    EXPECT_EQ(0, (CallSlot<int>(base, 6)));
    EXPECT_FALSE(sound->IsReady());

    EXPECT_EQ(0, (CallSlot<int, const void*, uint32_t>(base, 11, image.data(), 0u)));
    EXPECT_TRUE(sound->IsReady());
    EXPECT_EQ(0, (CallSlot<int, bool>(base, 2, true)));
    EXPECT_TRUE(sound->streaming);

    const int buffersBefore = recorder.live;
    // Slot 0 takes a flag and returns the object itself. One device buffer fewer is live
    // afterwards, and sound is deleted nowhere else in the test.
    EXPECT_EQ(static_cast<void*>(sound), (CallSlot<void*, unsigned int>(base, 0, 1u)));
    EXPECT_EQ(buffersBefore - 1, recorder.live);
}
