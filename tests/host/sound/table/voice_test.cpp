// Handing out voices: the cursor, sets loaded on demand and their evictions,
// and the game's handles, which reach the table through entry 33.
#include <gtest/gtest.h>

#include "table_fixture.h"

// A set registered with false loads nothing. It makes one report that carries the key in decimal:
// 0x1234 is 4660.
TEST_F(TableTest, AnOnDemandSetLoadsNothingUntilItsFirstStart) {
    BuildPools(2, 2);
    const std::string set = WaveFolder("set", {"a", "b"});
    ASSERT_EQ(0, table.AddSoundSet(set.c_str(), 0x1234, nullptr, false));
    ASSERT_EQ(1u, reports.size());
    EXPECT_NE(std::string::npos, reports[0].find("4660")) << reports[0];
    EXPECT_EQ(0, SourceSound(0).loads);
    EXPECT_FALSE(table.IsPreloaded(0x1234));

    VoiceHandle handle(&api);
    ASSERT_EQ(0, handle.Start(0x1234, 1));
    // Starting item 1 loads "b" into the first free source and copies it into voice 0.
    EXPECT_EQ("b", SourceSound(0).content);
    EXPECT_EQ("b", VoiceSound(0).content);
    EXPECT_TRUE(VoiceSound(0).IsPlaying());
    EXPECT_TRUE(handle.IsValid());
    // Started again, the loaded item is not read again.
    ASSERT_EQ(0, handle.Start(0x1234, 1));
    EXPECT_EQ(1, SourceSound(0).loads);
}

// Five items share four sources, so items 0 to 3 fill sources 0 to 3 and item 4 takes source 0
// from item 0.
TEST_F(TableTest, WhenEverySourceIsTakenTheFirstOnDemandItemIsEvictedElseTheVoiceLoadsItsOwn) {
    BuildPools(4, 2);
    const std::string set = WaveFolder("set", {"a", "b", "c", "d", "e"});
    ASSERT_EQ(0, table.AddSoundSet(set.c_str(), 1, nullptr, false));
    VoiceHandle handle(&api);
    for (int32_t item = 0; item < 4; ++item) ASSERT_EQ(0, handle.Start(1, item));
    ASSERT_EQ(0, handle.Start(1, 4));
    EXPECT_EQ("e", SourceSound(0).content);
    EXPECT_EQ(nullptr, table.FindSource(1, 0));
    EXPECT_EQ("b", SourceSound(1).content);

    // Four preloaded items hold every source: the voice loads the item itself.
    table.ReleaseAllSlots();
    ASSERT_EQ(
        0, table.AddSoundSet(WaveFolder("kept", {"p", "q", "r", "s"}).c_str(), 2, nullptr, true));
    // The cursor is read before Start because a successful Start moves it.
    const int32_t cursor = table.voiceCursor;
    ASSERT_EQ(0, handle.Start(1, 4));
    EXPECT_EQ("e", VoiceSound(cursor).content);
    EXPECT_EQ(nullptr, table.FindSource(1, 4));
    EXPECT_EQ("p", SourceSound(0).content);
}

TEST_F(TableTest, APreloadedSetWithoutTheItemGivesNoVoiceAndKeepsTheCursor) {
    BuildPools(1, 3);
    ASSERT_EQ(0, table.AddSoundSet(WaveFile("one.wav", "one").c_str(), 1, nullptr, true));
    VoiceHandle handle(&api);
    EXPECT_EQ(1, handle.Start(1, 1));
    EXPECT_EQ(nullptr, handle.voice);
    // Neither failed Start, for a missing item or a missing key, moves voiceCursor; the successful
    // one moves it from 0 to 1.
    EXPECT_EQ(1, handle.Start(77, 0));  // a key without a set
    EXPECT_EQ(0, table.voiceCursor);
    EXPECT_EQ(0, handle.Start(1, 0));
    EXPECT_EQ(1, table.voiceCursor);
}

TEST_F(TableTest, TheCursorPassesOverLoopingVoices) {
    BuildPools(1, 3);
    ASSERT_EQ(0, table.AddSoundSet(WaveFile("one.wav", "one").c_str(), 1, nullptr, true));
    VoiceHandle looping(&api);
    looping.SetLoop(true);
    ASSERT_EQ(0, looping.Start(1, 0));  // voice 0, looping
    VoiceHandle other(&api);
    std::vector<int32_t> cursors;
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(0, other.Start(1, 0));
        cursors.push_back(table.voiceCursor);
    }
    // Voice 0 is held by a looping handle, so after each start the cursor alternates between 2 and
    // 1 and never lands on 0.
    EXPECT_EQ((std::vector<int32_t>{2, 1, 2, 1}), cursors);
    EXPECT_TRUE(looping.IsValid());

    // Every voice looping: the cursor ends where it started.
    VoiceHandle more(&api);
    more.SetLoop(true);
    ASSERT_EQ(0, more.Start(1, 0));
    ASSERT_EQ(0, more.Start(1, 0));
    const int32_t before = table.voiceCursor;
    // With every voice looping, Start still returns 0 but leaves the cursor where it was.
    EXPECT_EQ(0, more.Start(1, 0));
    EXPECT_EQ(before, table.voiceCursor);
}

TEST_F(TableTest, AHandleWhoseVoiceWasTakenOverLeavesTheSoundAloneUntilItStartsAgain) {
    BuildPools(1, 1);
    ASSERT_EQ(0, table.AddSoundSet(WaveFile("one.wav", "one").c_str(), 1, nullptr, true));
    VoiceHandle first(&api);
    VoiceHandle second(&api);
    ASSERT_EQ(0, first.Start(1, 0));
    // One voice, so the second handle takes it from the first. The first handle's setters then
    // return 1 and keep their values on the handle without touching the sound.
    ASSERT_EQ(0, second.Start(1, 0));
    EXPECT_FALSE(first.IsValid());
    EXPECT_EQ(1, first.SetVolume(-500));
    EXPECT_EQ(-500, first.volume);
    EXPECT_EQ(0, VoiceSound(0).volume);
    EXPECT_EQ(1, first.Stop());
    EXPECT_EQ(1, first.SetPan(100));
    EXPECT_EQ(1, first.SetFrequency(22050));
    EXPECT_EQ(1, first.SetLoop(true));
    EXPECT_FALSE(first.IsPlaying());
    EXPECT_EQ(0, first.GetPosition());
    EXPECT_EQ(0, VoiceSound(0).stops);

    // Starting again applies everything the handle kept: volume, pan, frequency and loop. It also
    // makes second the handle that lost the voice.
    ASSERT_EQ(0, first.Start(1, 0));
    EXPECT_EQ(-500, VoiceSound(0).volume);
    EXPECT_EQ(100, VoiceSound(0).pan);
    EXPECT_EQ(22050u, VoiceSound(0).frequency);
    EXPECT_TRUE(VoiceSound(0).loop);
    EXPECT_EQ(7, first.GetPosition());
    EXPECT_EQ(0, first.Stop());
    EXPECT_FALSE(second.IsValid());
}

TEST_F(TableTest, ReleasingASetFreesItsSlotsButKeepsItsEntry) {
    BuildPools(2, 2);
    ASSERT_EQ(0, table.AddSoundSet(WaveFile("one.wav", "one").c_str(), 1, nullptr, false));
    VoiceHandle handle(&api);
    ASSERT_EQ(0, handle.Start(1, 0));
    // Releasing frees the source and voice slots, unloads the voice and invalidates the handle,
    // but the entry stays. A later Start therefore loads the item from its file again, for a
    // second load.
    ASSERT_EQ(0, table.ReleaseSoundSet(1));
    EXPECT_FALSE(table.SourceSlot(0)->inUse);
    EXPECT_FALSE(table.VoiceSlot(0)->inUse);
    EXPECT_FALSE(VoiceSound(0).loaded);
    EXPECT_FALSE(handle.IsValid());
    EXPECT_EQ(0, table.FindEntry(1));
    ASSERT_EQ(0, handle.Start(1, 0));
    EXPECT_EQ(2, SourceSound(0).loads);
}

TEST_F(TableTest, WithoutAutoPlayAStartAcquiresAndSetsButDoesNotPlay) {
    BuildPools(1, 2);
    ASSERT_EQ(0, table.AddSoundSet(WaveFile("one.wav", "one").c_str(), 1, nullptr, true));
    // With autoplay off, Start still takes a voice and applies the handle's volume but does not
    // play. Turning it back on plays nothing afterwards and sets autoPlay on each slot, as slot 1
    // shows.
    table.SetAutoPlay(false);
    VoiceHandle handle(&api);
    handle.SetVolume(-300);
    ASSERT_EQ(0, handle.Start(1, 0));
    EXPECT_TRUE(handle.IsValid());
    EXPECT_EQ(-300, VoiceSound(0).volume);
    EXPECT_EQ(0, VoiceSound(0).plays);
    table.SetAutoPlay(true);
    EXPECT_EQ(0, VoiceSound(0).plays);
    EXPECT_TRUE(table.VoiceSlot(1)->autoPlay);
}

TEST_F(TableTest, StartAtPlaysAtAPlaceWithoutApplyingThePan) {
    BuildPools(1, 1);
    ASSERT_EQ(0, table.AddSoundSet(WaveFile("one.wav", "one").c_str(), 1, nullptr, true));
    VoiceHandle handle(&api);
    handle.pan = 999;
    // StartAt hands x to PlayAt and records key and item. The handle's pan of 999 is not applied,
    // so the sound's pan stays 0.
    ASSERT_EQ(0, handle.StartAt(1, 0, 160.0f, 1.0f, 2.0f));
    EXPECT_EQ(160.0f, VoiceSound(0).lastX);
    EXPECT_EQ(0, VoiceSound(0).pan);
    EXPECT_EQ(1u, handle.key);
    EXPECT_EQ(0, handle.item);
}

TEST_F(TableTest, ADetachedHandleOrAnEmptyVoicePoolGivesNoVoice) {
    // A handle built without an api fails to start. So does one over a pool of zero voices.
    VoiceHandle detached;
    EXPECT_EQ(1, detached.Start(1, 0));
    EXPECT_FALSE(detached.IsValid());
    BuildPools(1, 0);
    ASSERT_EQ(0, table.AddSoundSet(WaveFile("one.wav", "one").c_str(), 1, nullptr, true));
    VoiceHandle handle(&api);
    EXPECT_EQ(1, handle.Start(1, 0));
}
