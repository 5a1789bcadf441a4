#include "sound_test_fixture.h"

#include <cstdlib>

std::vector<DeliveredReport> deliveredReports;

namespace {
void SOUND_CALL Capture(int32_t channel, const char* text) {
    deliveredReports.push_back({channel, text});
}
}  // namespace

void SoundTest::SetUp() {
    deliveredReports.clear();
    SetReportCallback(Capture);
}

void SoundTest::TearDown() {
    SetReportCallback(nullptr);
    globalFocus = false;
}

void SoundTest::Load(SoundBuffer& sound, const std::string& image, bool use3D) {
    SoundCreateInfo info = Info(use3D);
    ASSERT_EQ(0, sound.Create(&info));
    ASSERT_EQ(0, sound.LoadFromMemory(image.data(), static_cast<uint32_t>(image.size())));
    ASSERT_TRUE(sound.IsReady());
}

std::string SoundTest::At(const char* file, int32_t line) {
    return std::string(file) + " (" + std::to_string(line) + " 行目)";
}

std::vector<int32_t> SoundTest::ReportedLines(const char* file) {
    std::vector<int32_t> lines;
    const std::string prefix = std::string(file) + " (";
    for (const DeliveredReport& report : deliveredReports) {
        const size_t at = report.text.find(prefix);
        if (at != std::string::npos) {
            lines.push_back(std::atoi(report.text.c_str() + at + prefix.size()));
        }
    }
    return lines;
}

std::string Wave16(const std::vector<int16_t>& samples) {
    std::string bytes(samples.size() * 2, '\0');
    for (size_t i = 0; i < samples.size(); ++i) {
        bytes[2 * i] = static_cast<char>(samples[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>((samples[i] >> 8) & 0xFF);
    }
    return wave_builder::PcmWave(1, 44100, 16, bytes);
}
