// Figures of a stream on the platform's DirectSound (a Windows program, run
// under Wine): the stream thread's CPU time per second of streamed sound
// (a wave stream, so that no decoding counts), the time from Stop to the end
// of the thread's work, and the time and CPU time spent inside Close.
//
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/failure_report.h"
#include "device/sound_buffer_win32.h"
#include "wall_clock.h"
#include "wave_builder.h"

namespace {

// Nanoseconds on a CPU of the calling thread, from the Linux kernel under
// Wine, which counts them finer than GetThreadTimes does there (10 ms).
unsigned long long CallingThreadCpu() {
    std::FILE* file = std::fopen("Z:\\proc\\thread-self\\schedstat", "r");
    unsigned long long ns = 0;
    if (file != nullptr) {
        if (std::fscanf(file, "%llu", &ns) != 1) ns = 0;
        std::fclose(file);
    }
    return ns;
}

// Seconds on a CPU of thread, from GetThreadTimes.
double ThreadCpu(HANDLE thread) {
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(thread, &created, &exited, &kernel, &user)) return 0.0;
    const auto seconds = [](const FILETIME& t) {
        return (static_cast<unsigned long long>(t.dwHighDateTime) << 32 | t.dwLowDateTime) / 1e7;
    };
    return seconds(kernel) + seconds(user);
}

}  // namespace

int main() {
    SoundContext context;
    context.reports.SetReportCallback(
        [](int32_t, const char* text) { std::printf("report: %s\n", text); });
    IDirectSound8* device = nullptr;
    if (DirectSoundCreate8(nullptr, &device, nullptr) != DS_OK) {
        std::printf("no DirectSound device\n");
        return 1;
    }
    device->SetCooperativeLevel(GetDesktopWindow(), DSSCL_PRIORITY);

    // 60 s of 16-bit stereo at 44100 Hz.
    char folder[MAX_PATH];
    GetTempPathA(sizeof folder, folder);
    const std::string path = std::string(folder) + "sound_stream_bench.wav";
    {
        std::string samples(60 * 176400, '\0');
        for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<char>(i * 7 + i / 251);
        const std::string image = wave_builder::PcmWave(2, 44100, 16, samples);
        std::FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(image.data(), 1, image.size(), file);
        std::fclose(file);
    }
    SoundBuffer sound(context);
    SoundCreateInfo info = {device, 0};
    sound.Create(&info);
    sound.SetStreaming(true);
    // Whatever the device starts with its first sound is there before the
    // measured stream starts.
    sound.Load(path.c_str());
    sound.Play();
    Sleep(200);
    sound.Close();

    // The stream thread's CPU time per second of sound played, over a minute:
    // GetThreadTimes counts in steps of 10 ms under Wine.
    sound.Load(path.c_str());
    const double wallStart = Now();
    sound.Play();
    Sleep(60000);
    const double played = sound.GetPosition() / 1000.0;
    const double wall = Now() - wallStart;
    const double cpu = ThreadCpu(sound.streamState().thread());
    std::printf("stream thread: %.3f ms CPU per second of sound (%.1f s of sound in %.1f s)\n",
                cpu * 1e3 / played, played, wall);
    sound.Close();

    // From Stop to the end of the thread's work, and Close after it.
    std::vector<double> stopToEnd;
    std::vector<double> closeAfterStop;
    for (int run = 0; run < 50; ++run) {
        sound.Load(path.c_str());
        sound.Play();
        Sleep(30);
        const double start = Now();
        sound.Stop();
        while (sound.IsStreamThreadAlive()) {
        }
        stopToEnd.push_back(Now() - start);
        const double closeStart = Now();
        sound.Close();
        closeAfterStop.push_back(Now() - closeStart);
    }
    std::printf("Stop to the end of the thread's work: median %.3f ms, longest %.3f ms\n",
                Median(stopToEnd) * 1e3,
                *std::max_element(stopToEnd.begin(), stopToEnd.end()) * 1e3);
    std::printf("Close after Stop: median %.3f ms\n", Median(closeAfterStop) * 1e3);

    // Close of a playing stream: its time, and the CPU time of the calling
    // thread meanwhile.
    std::vector<double> closeWall;
    unsigned long long closeCpu = 0;
    for (int run = 0; run < 50; ++run) {
        sound.Load(path.c_str());
        sound.Play();
        Sleep(30);
        const unsigned long long cpuStart = CallingThreadCpu();
        const double start = Now();
        sound.Close();
        closeWall.push_back(Now() - start);
        closeCpu += CallingThreadCpu() - cpuStart;
    }
    double closeWallTotal = 0;
    for (double t : closeWall) closeWallTotal += t;
    std::printf(
        "Close of a playing stream: median %.3f ms; CPU inside Close %.3f ms of %.3f ms "
        "(averages)\n",
        Median(closeWall) * 1e3, closeCpu / 1e6 / closeWall.size(),
        closeWallTotal * 1e3 / closeWall.size());
    device->Release();
    DeleteFileA(path.c_str());
    return 0;
}
