#pragma once
// A sound table over pools of fake sounds, sound files in a scratch folder,
// the reports made, and an entry table whose AcquireVoice reaches the table
// as the library's does.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "fake_sound.h"
#include "table/sound_table.h"

class TableTest : public ::testing::Test {
  public:
    // The debugger lines and other reports made since SetUp.
    static std::vector<std::string> reports;

  protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the pools: every slot initialised and given a fake sound.
    void BuildPools(int32_t sources, int32_t voices);
    // A wave file of one item in the scratch folder whose data is content.
    std::string WaveFile(const std::string& fileName, const std::string& content);
    // A folder of the scratch folder holding wave files with these contents,
    // named 0.wav, 1.wav, ...
    std::string WaveFolder(const std::string& folderName, const std::vector<std::string>& contents);

    FakeSound& SourceSound(int32_t j) {
        return static_cast<FakeSound&>(*table.SourceSlot(j)->sound);
    }
    FakeSound& VoiceSound(int32_t j) { return static_cast<FakeSound&>(*table.VoiceSlot(j)->sound); }

    // Where the table's and its sounds' reports go: to reports.
    FailureReports failureReports;
    SoundTable table{failureReports};
    SoundApi api{};
    std::string folder;

  private:
    std::deque<FakeSound> sounds_;
    std::vector<SoundSlot> sourcePool_;
    std::vector<SoundSlot> voicePool_;
};
