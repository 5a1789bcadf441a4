// The sound table over fake sounds: registering sets, loading their items into
// the source pool, handing out voices, and the raises at its three sites.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "ogg_builder.h"
#include "table_fixture.h"

namespace {

// The text of the SoundException that operation raises, or "" when none.
template <typename Operation>
std::string RaisedText(Operation operation) {
    try {
        operation();
    } catch (const SoundException& raised) {
        return raised.text;
    }
    return "";
}

bool Names(const std::string& text, const char* file, int32_t line, int32_t value) {
    return text.find(std::string(file) + "\n") != std::string::npos &&
           text.find(" " + std::to_string(line) + "\n") != std::string::npos &&
           text.find(std::to_string(value) + ")") != std::string::npos;
}

}  // namespace

TEST_F(TableTest, AnEleventhSetRaisesAtLine50AndChangesNoEntry) {
    BuildPools(2, 2);
    for (uint32_t key = 0; key < 10; ++key) {
        ASSERT_EQ(0, table.AddSoundSet("none", key, nullptr, false));
    }
    SoundSetEntry before[kSoundSetEntries];
    std::memcpy(before, table.entries, sizeof before);
    const std::string text = RaisedText([&] { table.AddSoundSet("eleventh", 99, nullptr, true); });
    EXPECT_TRUE(Names(text, "sound_table.cpp", 50, 10)) << text;
    EXPECT_EQ(0, std::memcmp(before, table.entries, sizeof before));
    EXPECT_EQ(-1, table.FindEntry(99));
}

TEST_F(TableTest, APreloadedSetLoadsEveryItemIntoFreeSourcesInPoolOrder) {
    BuildPools(4, 2);
    ASSERT_EQ(0, table.AddSoundSet(WaveFile("one.wav", "one").c_str(), 1, nullptr, true));
    ASSERT_EQ(0, table.AddSoundSet(WaveFolder("set", {"a", "b", "c"}).c_str(), 2, nullptr, true));
    EXPECT_EQ("one", SourceSound(0).content);
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}),
              (std::vector<std::string>{SourceSound(1).content, SourceSound(2).content,
                                        SourceSound(3).content}));
    EXPECT_EQ(table.SourceSlot(3), table.FindSource(2, 2));
    EXPECT_EQ(nullptr, table.FindSource(2, 3));
    EXPECT_TRUE(table.IsPreloaded(2));
    EXPECT_TRUE(reports.empty());
}

TEST_F(TableTest, ASetRegisteredAgainIsRegisteredOnceAndLoadsOnlyWhatIsMissing) {
    BuildPools(4, 1);
    const std::string set = WaveFolder("set", {"a", "b"});
    ASSERT_EQ(0, table.AddSoundSet(set.c_str(), 1, nullptr, true));
    // The device went and came back: the slots were freed, CreateAll loaded
    // the set again, and the game registers its sets again, as at first.
    table.ReleaseAllSlots();
    ASSERT_EQ(0, table.ReloadPreloadedSets());
    ASSERT_EQ(0, table.AddSoundSet(set.c_str(), 1, nullptr, true));
    int loads = 0;
    for (int32_t j = 0; j < 4; ++j) loads += SourceSound(j).loads;
    EXPECT_EQ(4, loads);
    EXPECT_FALSE(table.SourceSlot(2)->inUse);
    EXPECT_FALSE(table.entries[1].inUse);
    // Registered again with an item missing: that item loads.
    table.ReleaseSoundSet(1);
    ASSERT_EQ(0, table.AddSoundSet(set.c_str(), 1, nullptr, true));
    EXPECT_NE(nullptr, table.FindSource(1, 1));
    // Under the same key, another source is another set.
    ASSERT_EQ(0, table.AddSoundSet(WaveFile("other.wav", "o").c_str(), 1, nullptr, true));
    EXPECT_TRUE(table.entries[1].inUse);
    EXPECT_EQ("o", SourceSound(2).content);
}

TEST_F(TableTest, PreloadingPastTheLastFreeSourceRaisesAtLine198AndKeepsWhatLoaded) {
    BuildPools(2, 1);
    const std::string set = WaveFolder("set", {"a", "b", "c"});
    const std::string text = RaisedText([&] { table.AddSoundSet(set.c_str(), 5, nullptr, true); });
    EXPECT_TRUE(Names(text, "sound_table.cpp", 198, 2)) << text;
    EXPECT_EQ(0, table.FindEntry(5));
    EXPECT_EQ("a", SourceSound(0).content);
    EXPECT_EQ("b", SourceSound(1).content);
}

TEST_F(TableTest, ASetWithoutItemsIsRegisteredAndLoadsNothing) {
    BuildPools(2, 1);
    EXPECT_EQ(0, table.AddSoundSet((folder + "/missing.wav").c_str(), 1, nullptr, true));
    EXPECT_EQ(0, table.AddSoundSet(WaveFolder("empty", {}).c_str(), 2, nullptr, true));
    EXPECT_EQ(0, table.AddSoundSet((folder + "/notes.txt").c_str(), 3, nullptr, true));
    EXPECT_EQ(0, SourceSound(0).loads + SourceSound(1).loads);
    EXPECT_EQ(2, table.FindEntry(3));
}

TEST_F(TableTest, AnAbortFlagIsReadBeforeEachSlot) {
    BuildPools(3, 1);
    const std::string set = WaveFolder("set", {"a", "b", "c"});
    const uint8_t raised = 1;
    EXPECT_EQ(1, table.AddSoundSet(set.c_str(), 1, &raised, true));
    EXPECT_EQ(0, table.FindEntry(1));
    EXPECT_EQ(0, SourceSound(0).loads);

    // Set while the set loads (here from inside the first load): the second
    // slot is not loaded.
    struct FlaggingSound : FakeSound {
        using FakeSound::FakeSound;
        uint8_t* flag = nullptr;
        int LoadFromMemory(const void* image, uint32_t size) override {
            *flag = 1;
            return FakeSound::LoadFromMemory(image, size);
        }
    } flagging{failureReports};
    uint8_t flag = 0;
    flagging.flag = &flag;
    table.SourceSlot(0)->sound = &flagging;
    EXPECT_EQ(1, table.AddSoundSet(set.c_str(), 2, &flag, true));
    EXPECT_EQ("a", flagging.content);
    EXPECT_EQ(0, SourceSound(1).loads);
}

TEST_F(TableTest, AnItemThatIsNotAWaveImageRaisesThroughAddSoundSet) {
    BuildPools(2, 1);
    const std::string path = folder + "/broken.wav";
    std::ofstream(path, std::ios::binary) << std::string("RIFF\x01\0\0\0WAVEdata", 16);
    const std::string text = RaisedText([&] { table.AddSoundSet(path.c_str(), 1, nullptr, true); });
    EXPECT_NE(std::string::npos, text.find("sound_buffer.cpp\n")) << text;
    EXPECT_NE(std::string::npos, text.find(" 244\n")) << text;
    EXPECT_FALSE(table.SourceSlot(0)->inUse);
}

TEST_F(TableTest, OggVorbisItemsAreDecodedWholeIntoWaveImages) {
    BuildPools(3, 1);
    const std::string set = WaveFolder("mixed", {"wave"});
    const std::vector<int16_t> tone = ogg_builder::Sweep(1, 22050, 0.25);
    std::ofstream(set + "/1.OGG", std::ios::binary) << ogg_builder::Encode(tone, 1, 22050);
    std::ofstream(set + "/2.oga", std::ios::binary) << std::string("OggS but not really");
    EXPECT_EQ(3, ItemCount(set.c_str()));
    ASSERT_EQ(0, table.AddSoundSet(set.c_str(), 1, nullptr, true));
    EXPECT_EQ("wave", SourceSound(0).content);
    // 16-bit samples, as many as were encoded.
    EXPECT_EQ(tone.size() * 2, SourceSound(1).content.size());
    // An item that does not decode loads nothing; its slot stays free.
    EXPECT_FALSE(table.SourceSlot(2)->inUse);
}
