// Timings of the sound object on the Windows side (run under Wine): loading a
// 10 MB wave image against two plain copies of 10 MB, and the cost of one
// GetLevel and one IsPlaying call, on the fake device and on the platform's
// DirectSound.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fake_direct_sound.h"
#include "core/failure_report.h"
#include "device/sound_buffer_win32.h"
#include "wall_clock.h"
#include "wave_builder.h"

namespace {

constexpr uint32_t kTenMegabytes = 10 * 1024 * 1024;

// The median over runs of the time of one run of work, in seconds.
double Median(int runs, const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double start = Now();
        work();
        times.push_back(Now() - start);
    }
    return ::Median(times);
}

volatile float levelSink;
volatile bool playingSink;

// Nanoseconds per call of GetLevel and IsPlaying on a playing sound.
void TimeCalls(SoundContext& context, const char* deviceName, IDirectSound8* device,
               const std::string& image) {
    SoundBuffer sound(context);
    SoundCreateInfo info = {device, 0};
    sound.Create(&info);
    if (sound.LoadFromMemory(image.data(), static_cast<uint32_t>(image.size())) != 0) {
        std::printf("%s: the sound did not load\n", deviceName);
        return;
    }
    sound.loop = true;
    sound.SetVolume(-10000);
    sound.Play();
    constexpr int kCalls = 100000;
    const double level = Median(5, [&] {
        for (int i = 0; i < kCalls; ++i) levelSink = sound.GetLevel(10);
    });
    const double playing = Median(5, [&] {
        for (int i = 0; i < kCalls; ++i) playingSink = sound.IsPlaying();
    });
    std::printf("%-14s GetLevel  %8.1f ns per call\n", deviceName, level / kCalls * 1e9);
    std::printf("%-14s IsPlaying %8.1f ns per call\n", deviceName, playing / kCalls * 1e9);
    sound.Stop();
}

}  // namespace

int main() {
    SoundContext context;
    context.reports.SetReportCallback(
        [](int32_t, const char* text) { std::printf("report: %s\n", text); });
    const std::string image =
        wave_builder::PcmWave(2, 44100, 16, std::string(kTenMegabytes, '\x21'));

    fake::Recorder recorder;
    fake::Device device(recorder);
    constexpr int kRuns = 15;
    const double load = Median(kRuns, [&] {
        SoundBuffer sound(context);
        SoundCreateInfo info = {&device, 0};
        sound.Create(&info);
        sound.LoadFromMemory(image.data(), static_cast<uint32_t>(image.size()));
    });
    const double copies = Median(kRuns, [&] {
        for (int copy = 0; copy < 2; ++copy) {
            std::unique_ptr<uint8_t[]> target(new uint8_t[kTenMegabytes]);
            std::memcpy(target.get(), image.data() + 44, kTenMegabytes);
            levelSink = target[kTenMegabytes - 1];
        }
    });
    std::printf("LoadFromMemory 10 MB (fake device) %8.2f ms\n", load * 1e3);
    std::printf("two plain 10 MB copies             %8.2f ms\n", copies * 1e3);
    std::printf("ratio                              %8.2f\n", load / copies);

    const std::string second = wave_builder::PcmWave(2, 44100, 16, std::string(176400, '\x21'));
    TimeCalls(context, "fake device", &device, second);
    IDirectSound8* real = nullptr;
    if (DirectSoundCreate8(nullptr, &real, nullptr) == DS_OK) {
        real->SetCooperativeLevel(GetDesktopWindow(), DSSCL_PRIORITY);
        TimeCalls(context, "DirectSound", real, second);
        real->Release();
    } else {
        std::printf("DirectSound: no device\n");
    }
    return 0;
}
