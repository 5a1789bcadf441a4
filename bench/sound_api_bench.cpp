// Figures of the entry table on the Windows side (run under Wine):
// - VoiceHandle::Start of a loaded item: time per start on the fake device and
//   on the platform's DirectSound, and the library's heap allocations per
//   start (counted by this program's operator new, which the library's
//   objects linked in here use; DirectSound allocates on its own heap);
// - from VoiceHandle::Start to the voice's first sample in the capture file,
//   the median of 100 starts on the platform's DirectSound;
// - how many voices of one item play at once on the platform's DirectSound
//   without a failure, up to the pools' largest size;
// - from LoadLibrary of sound.dll to the first sound in the capture file.
// Run it through scripts/with-wine.sh, which names the capture file.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "api/sound_api_win32.h"
#include "capture_file.h"
#include "fake_direct_sound.h"
#include "test_support.h"
#include "wall_clock.h"
#include "wave_builder.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    ++allocations;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

// The library of the entries, whose device opener each measurement sets.
SoundLibrary* library = nullptr;

std::vector<std::string> failures;
void SOUND_CALL Capture(int32_t, const char* text) { failures.push_back(text); }

std::string ConstantWave(int16_t value, int samples) {
    std::string data;
    for (int i = 0; i < samples; ++i) data += wave_builder::U16(static_cast<uint16_t>(value));
    return wave_builder::PcmWave(1, 44100, 16, data);
}

// Prepares the api on the device that opener opens, with one loaded item.
bool Prepare(SoundApi* api, DeviceOpener opener, int32_t voices, const std::string& item) {
    library->openDevice = opener;
    return api->CreateDevice(GetDesktopWindow()) == 0 && api->CreatePools(1, voices) == 0 &&
           api->CreateAll(false) == 0 && api->AddSoundSet(item.c_str(), 1, nullptr, true) == 0;
}

void TimeStarts(SoundApi* api, const char* deviceName, DeviceOpener opener,
                const std::string& item) {
    if (!Prepare(api, opener, 16, item)) {
        std::printf("%s: not prepared: %s\n", deviceName, api->GetLastFailureText());
        return;
    }
    VoiceHandle handle(api);
    handle.SetVolume(-10000);
    for (int i = 0; i < 100; ++i) handle.Start(1, 0);  // warm up
    constexpr int kStarts = 2000;
    const long allocatedBefore = allocations.load();
    const double start = Now();
    int failed = 0;
    for (int i = 0; i < kStarts; ++i) failed += handle.Start(1, 0);
    const double seconds = Now() - start;
    const long allocated = allocations.load() - allocatedBefore;
    std::printf("%s: VoiceHandle::Start %.1f us per start", deviceName, seconds / kStarts * 1e6);
    // The fake device allocates for its own log; DirectSound on its own heap.
    if (opener == nullptr) {
        std::printf(", %.3f library allocations per start",
                    static_cast<double>(allocated) / kStarts);
    }
    std::printf(", %d of %d starts failed\n", failed, kStarts);
    api->Shutdown();
}

constexpr float kHeard = 0.01f;

// Whether any sample of the capture from byte from on is louder than kHeard.
bool SoundsFrom(const std::string& capture, const CaptureFormat& format, uint64_t from) {
    for (const std::vector<float>& channel : ReadCapture(capture, format, from)) {
        if (Peak(channel) > kHeard) return true;
    }
    return false;
}

// Waits until the device has written ms of silence after byte from: what a
// voice stopped before from left in the device's buffers has been written.
void WaitForSilence(const std::string& capture, const CaptureFormat& format, uint64_t from,
                    uint32_t ms) {
    const uint64_t silentBytes =
        uint64_t{format.rate} * format.channels * format.bits / 8 * ms / 1000;
    const double start = Now();
    uint64_t quietFrom = from;
    while (Now() - start < 5) {
        if (SoundsFrom(capture, format, quietFrom)) quietFrom = CaptureEnd(capture);
        if (CaptureEnd(capture) >= quietFrom + silentBytes) return;
        Sleep(5);
    }
}

void TimeStartToFirstSample(SoundApi* api, const std::string& item) {
    const std::string capture = CaptureFilePath();
    CaptureFormat format;
    if (!Prepare(api, nullptr, 4, item) || capture.empty() ||
        !WaitForCaptureFormat(capture, &format)) {
        std::printf("Start to first sample: no device or capture file\n");
        api->Shutdown();
        return;
    }
    VoiceHandle handle(api);
    std::vector<double> delays;
    for (int i = 0; i < 100; ++i) {
        WaitForSilence(capture, format, CaptureEnd(capture), 50);
        const uint64_t before = CaptureEnd(capture);
        const double start = Now();
        handle.Start(1, 0);
        while (!SoundsFrom(capture, format, before) && Now() - start < 2) Sleep(1);
        delays.push_back(Now() - start);
        handle.Stop();
    }
    std::sort(delays.begin(), delays.end());
    std::printf(
        "VoiceHandle::Start to its first sample in the capture file: median %.1f ms of 100 "
        "(fastest %.1f ms, slowest %.1f ms)\n",
        Median(delays) * 1e3, delays.front() * 1e3, delays.back() * 1e3);
    api->Shutdown();
}

void CountVoices(SoundApi* api, const std::string& item) {
    for (int32_t voices : {256, 512, 1024, 2048, SoundLibrary::kMaxPoolSlots}) {
        failures.clear();
        if (!Prepare(api, nullptr, voices, item)) {
            std::printf("%d voices: not prepared\n", voices);
            break;
        }
        std::vector<VoiceHandle> handles(voices, VoiceHandle(api));
        int playing = 0;
        for (VoiceHandle& handle : handles) {
            handle.SetLoop(true);
            handle.SetVolume(-10000);
            if (handle.Start(1, 0) == 0 && handle.IsPlaying()) ++playing;
        }
        std::printf("%d voices of one item: %d playing, %zu failures reported\n", voices, playing,
                    failures.size());
        api->Shutdown();
        if (playing < voices || !failures.empty()) break;
    }
}

void TimeFirstSound(const std::string& item) {
    const std::string capture = CaptureFilePath();
    CaptureFormat format;
    if (capture.empty() || !ReadCaptureFormat(capture, &format)) {
        std::printf("first sound: no capture file (run through scripts/with-wine.sh)\n");
        return;
    }
    const uint64_t before = CaptureEnd(capture);
    const double start = Now();
    HMODULE library = LoadLibraryA("sound.dll");
    auto getSoundApi = reinterpret_cast<GetSoundApiFunction>(
        reinterpret_cast<void*>(GetProcAddress(library, "GetSoundApi")));
    SoundApi* api = getSoundApi();
    const double gotApi = Now();
    api->CreateDevice(GetDesktopWindow());
    api->CreatePools(1, 4);
    api->CreateAll(false);
    api->AddSoundSet(item.c_str(), 1, nullptr, true);
    VoiceHandle handle(api);
    handle.Start(1, 0);
    const double started = Now();
    double heard = 0;
    while (heard == 0 && Now() - start < 5) {
        const auto channels = ReadCapture(capture, format, before);
        for (float sample : channels[0]) {
            if (sample > 0.01f) {
                heard = Now();
                break;
            }
        }
    }
    std::printf(
        "LoadLibrary to GetSoundApi %.2f ms, to Start %.2f ms, to first sound in the "
        "capture file %.1f ms\n",
        (gotApi - start) * 1e3, (started - start) * 1e3, (heard - start) * 1e3);
    api->Shutdown();
    FreeLibrary(library);
}

}  // namespace

int main() {
    test::ScratchFolder folder("sound_api_bench");
    const std::string item = folder / "item.wav";
    test::WriteFileBytes(item, ConstantWave(3000, 44100));
    SoundLibrary theLibrary;
    library = &theLibrary;
    AttachEntries(library);
    SoundApi* api = GetSoundApi();
    api->SetFailureMode(kSoundFailuresReturn);
    api->SetReportCallback(Capture);

    fake::Recorder recorder;
    fake::Device device(recorder);
    fake::SetDefaultDevice(&device);
    TimeStarts(api, "fake device", fake::OpenDefaultDevice, item);
    TimeStarts(api, "DirectSound", nullptr, item);
    TimeStartToFirstSample(api, item);
    CountVoices(api, item);
    api->SetReportCallback(nullptr);
    TimeFirstSound(item);
    return 0;
}
