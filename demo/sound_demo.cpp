// The sound demo: a small program that plays a short arpeggio with the
// library's sound object on the system's DirectSound, sweeping it from the
// left to the right speaker while printing the level meter. Under the project's
// Wine environment the sound is written to the file named by
// SOUND_CAPTURE_FILE.
#include <windows.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "device/sound_buffer_win32.h"

namespace {

constexpr uint32_t kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void PutU16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

// C, E, G, C an octave up: 16-bit mono, each note fading out.
std::string ArpeggioImage() {
    const double notes[] = {261.63, 329.63, 392.00, 523.25};
    const uint32_t perNote = kRate / 3;
    std::string samples;
    for (double frequency : notes) {
        for (uint32_t i = 0; i < perNote; ++i) {
            double fade = 1.0 - static_cast<double>(i) / perNote;
            double value = 12000 * fade * std::sin(2 * kPi * frequency * i / kRate);
            PutU16(samples, static_cast<uint16_t>(static_cast<int16_t>(value)));
        }
    }
    std::string image = "RIFF";
    PutU32(image, static_cast<uint32_t>(36 + samples.size()));
    image += "WAVEfmt ";
    PutU32(image, 16);
    PutU16(image, 1);  // PCM
    PutU16(image, 1);  // mono
    PutU32(image, kRate);
    PutU32(image, kRate * 2);
    PutU16(image, 2);
    PutU16(image, 16);
    image += "data";
    PutU32(image, static_cast<uint32_t>(samples.size()));
    return image + samples;
}

}  // namespace

int main() {
    IDirectSound8* device = nullptr;
    if (FAILED(DirectSoundCreate8(nullptr, &device, nullptr))) {
        std::printf("no DirectSound device\n");
        return 1;
    }
    device->SetCooperativeLevel(GetDesktopWindow(), DSSCL_PRIORITY);

    SoundBuffer sound;
    SoundCreateInfo info = {device, 0};
    std::string image = ArpeggioImage();
    if (sound.Create(&info) != 0 ||
        sound.LoadFromMemory(image.data(), static_cast<uint32_t>(image.size())) != 0) {
        std::printf("the sound could not be loaded\n");
        device->Release();
        return 1;
    }
    std::printf("playing %u ms of sound\n", static_cast<unsigned>(sound.GetLength()));
    sound.SetVolume(0);
    sound.SetPan(-10000);
    sound.Play();
    DWORD start = GetTickCount();
    while (sound.IsPlaying() && GetTickCount() - start < 5000) {
        int32_t position = sound.GetPosition();
        // From the left speaker to the right one over the length of the sound.
        int32_t pan = static_cast<int32_t>(-10000 + 20000.0 * position / sound.GetLength());
        sound.SetPan(pan);
        std::printf("%5d ms  pan %6d  level %.2f\n", static_cast<int>(position),
                    static_cast<int>(pan), sound.GetLevel(0));
        Sleep(100);
    }
    sound.Close();
    device->Release();
    if (const char* capture = std::getenv("SOUND_CAPTURE_FILE")) {
        std::printf("the sound went to %s\n", capture);
    }
    return 0;
}
