/*
 * Fixture glue for the sound-table tests. SetUp sends failure reports to the static reports list,
 * points the file's tableUnderTest at this test's table, and fills api.AcquireVoice with a plain
 * function that forwards to it. It then makes a fresh scratch folder, which TearDown deletes.
 * BuildPools must run before the table is used: it gives every slot a FakeSound and calls
 * CreateAll.
 */
#include "table_fixture.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>

#include "core/failure_report.h"
#include "wave_builder.h"

// Static because Capture is a plain function with no test object to write to.
std::vector<std::string> TableTest::reports;

namespace {

SoundTable* tableUnderTest = nullptr;

SoundSlot* AcquireVoiceEntry(uint32_t key, int32_t item, VoiceHandle* owner) {
    return tableUnderTest->AcquireVoice(key, item, owner);
}

void Capture(int32_t, const char* text) { TableTest::reports.push_back(text); }

}  // namespace

void TableTest::SetUp() {
    reports.clear();
    failureReports.SetReportCallback(Capture);
    tableUnderTest = &table;
    api.AcquireVoice = AcquireVoiceEntry;
    // mkdtemp replaces the X's in place, so the pattern has to be a writable array.
    char pattern[] = "/tmp/sound_table_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    folder = pattern;
}

void TableTest::TearDown() {
    tableUnderTest = nullptr;
    std::system(("rm -rf '" + folder + "'").c_str());
}

void TableTest::BuildPools(int32_t sources, int32_t voices) {
    sourcePool_.assign(sources, SoundSlot{});
    voicePool_.assign(voices, SoundSlot{});
    for (std::vector<SoundSlot>* pool : {&sourcePool_, &voicePool_}) {
        for (SoundSlot& slot : *pool) {
            InitSlot(slot);
            // sounds_ is a deque, so emplace_back keeps earlier FakeSounds where they are and the
            // pointers stored in slot.sound stay valid.
            sounds_.emplace_back(failureReports);
            slot.sound = &sounds_.back();
        }
    }
    table.sourceSlots = sourcePool_.data();
    table.voiceSlots = voicePool_.data();
    table.sourceCount = sources;
    table.voiceCount = voices;
    SoundCreateInfo info = {nullptr, 0};
    // CreateAll runs only after both pools and their counts are in place.
    table.CreateAll(&info);
}

std::string TableTest::WaveFile(const std::string& fileName, const std::string& content) {
    const std::string path = folder + "/" + fileName;
    std::ofstream(path, std::ios::binary) << wave_builder::PcmWave(1, 8000, 8, content);
    return path;
}

std::string TableTest::WaveFolder(const std::string& folderName,
                                  const std::vector<std::string>& contents) {
    const std::string path = folder + "/" + folderName;
    mkdir(path.c_str(), 0700);
    for (size_t i = 0; i < contents.size(); ++i) {
        WaveFile(folderName + "/" + std::to_string(i) + ".wav", contents[i]);
    }
    return path;
}
