// Figures of the entry table on the Windows side (run under Wine):
// - VoiceHandle::Start of a loaded item: time per start on the fake device and
//   on the platform's DirectSound, and the library's heap allocations per
//   start (counted by this program's operator new, which the library's
//   objects linked in here use; DirectSound allocates on its own heap);
// - how many voices of one item play at once on the platform's DirectSound
//   without a failure;
// - from LoadLibrary of sound.dll to the first sound in the capture file.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "api/sound_library_win32.h"
#include "capture_file.h"
#include "fake_direct_sound.h"
#include "test_support.h"
#include "wave_builder.h"

extern "C" SoundApi* SOUND_CALL GetSoundApi();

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

double Now() {
    LARGE_INTEGER count;
    LARGE_INTEGER frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(count.QuadPart) / frequency.QuadPart;
}

std::vector<std::string> failures;
void SOUND_CALL Capture(int32_t, const char* text) { failures.push_back(text); }

std::string ConstantWave(int16_t value, int samples) {
    std::string data;
    for (int i = 0; i < samples; ++i) data += wave_builder::U16(static_cast<uint16_t>(value));
    return wave_builder::PcmWave(1, 44100, 16, data);
}

// Prepares the api on the device that opener opens, with one loaded item.
bool Prepare(SoundApi* api, DeviceOpener opener, int32_t voices, const std::string& item) {
    TheSoundLibrary().openDevice = opener;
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
    for (int i = 0; i < kStarts; ++i) handle.Start(1, 0);
    const double seconds = Now() - start;
    const long allocated = allocations.load() - allocatedBefore;
    std::printf("%s: VoiceHandle::Start %.1f us per start", deviceName, seconds / kStarts * 1e6);
    // The fake device allocates for its own log; DirectSound on its own heap.
    if (opener == nullptr) {
        std::printf(", %.3f library allocations per start",
                    static_cast<double>(allocated) / kStarts);
    }
    std::printf("\n");
    api->Shutdown();
}

void CountVoices(SoundApi* api, const std::string& item) {
    for (int32_t voices : {256, 512, 1024}) {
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
    SoundApi* api = GetSoundApi();
    api->SetFailureMode(kSoundFailuresReturn);
    api->SetReportCallback(Capture);

    fake::Recorder recorder;
    fake::Device device(recorder);
    fake::SetDefaultDevice(&device);
    TimeStarts(api, "fake device", fake::OpenDefaultDevice, item);
    TimeStarts(api, "DirectSound", nullptr, item);
    CountVoices(api, item);
    api->SetReportCallback(nullptr);
    TimeFirstSound(item);
    return 0;
}
