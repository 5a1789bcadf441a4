// A game built with the platform's usual C++ compiler (the game's side of the
// library's boundary). It includes only the library's public header, loads
// the DLL at run time and checks what crosses: the table of virtual
// operations (thiscall, float and bool results), the fields of a sound, and
// SoundException caught by value as this compiler's own exception. It prints
// one line per check and exits with the number of checks that failed.
#include "sound_api.h"

extern "C" {
int __cdecl printf(const char* format, ...);
int __cdecl memcmp(const void* a, const void* b, unsigned int size);
unsigned int __cdecl strlen(const char* text);
char* __cdecl strstr(const char* text, const char* part);
void* __cdecl memset(void* destination, int value, unsigned int size);
__declspec(dllimport) void* __stdcall LoadLibraryA(const char* name);
__declspec(dllimport) void* __stdcall GetProcAddress(void* module, const char* name);
__declspec(dllimport) int __stdcall FreeLibrary(void* module);
}

namespace {

int failures = 0;

void Check(bool passed, const char* what) {
    printf("%s: %s\n", passed ? "ok" : "FAILED", what);
    if (!passed) ++failures;
}

bool Contains(const char* text, const char* part) { return strstr(text, part) != nullptr; }

// Every byte after the text's terminator is zero.
bool ZeroAfterText(const SoundException& exception) {
    for (unsigned int i = strlen(exception.text); i < sizeof exception.text; ++i) {
        if (exception.text[i] != 0) return false;
    }
    return true;
}

void PutU32(unsigned char* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

void PutU16(unsigned char* at, uint16_t value) {
    at[0] = static_cast<unsigned char>(value);
    at[1] = static_cast<unsigned char>(value >> 8);
}

// 16-bit mono at 8000 Hz: 800 samples, the first at half of full scale.
struct WaveImage {
    unsigned char bytes[44 + 1600];

    WaveImage() {
        memset(bytes, 0, sizeof bytes);
        unsigned char* at = bytes;
        const char header[] = "RIFF\0\0\0\0WAVEfmt ";
        for (int i = 0; i < 16; ++i) at[i] = static_cast<unsigned char>(header[i]);
        PutU32(at + 4, sizeof bytes - 8);
        PutU32(at + 16, 16);
        PutU16(at + 20, 1);
        PutU16(at + 22, 1);
        PutU32(at + 24, 8000);
        PutU32(at + 28, 16000);
        PutU16(at + 32, 2);
        PutU16(at + 34, 16);
        at[36] = 'd', at[37] = 'a', at[38] = 't', at[39] = 'a';
        PutU32(at + 40, 1600);
        PutU16(at + 44, 16384);
    }
};

typedef SoundBase*(SOUND_CALL* CreateProbeSoundFunction)();
typedef int(SOUND_CALL* ProbeRaiseFunction)(const char* message);
typedef int(SOUND_CALL* ProbeThrowStrayFunction)();

void CheckTheSoundObject(SoundBase* sound) {
    Check(sound->volume == 0 && sound->pan == 0 && !sound->loop && sound->frequency == 0,
          "a new sound's settings are read through the header's layout");
    Check(sound->SetVolume(-500) == 1 && sound->volume == -500,
          "SetVolume on a sound that is not loaded fails and keeps the value");
    Check(!sound->IsPlaying(), "IsPlaying returns false as a bool");
    Check(sound->GetLevel(0) == 0.0f, "GetLevel returns 0.0 as a float");

    WaveImage image;
    Check(sound->LoadFromMemory(image.bytes, sizeof image.bytes) == 0, "a wave image loads");
    Check(sound->lengthMs == 100, "lengthMs of 1600 bytes at 16000 bytes per second is 100");
    sound->loop = true;
    Check(sound->Play() == 0, "Play");
    Check(sound->IsPlaying(), "IsPlaying returns true as a bool");
    Check(sound->GetLevel(0) == 0.5f, "GetLevel returns 0.5 as a float");
    Check(sound->SetPan(12000) == 0 && sound->pan == 10000, "SetPan clamps and keeps the value");
    Check(sound->PlayAt(-320.0f, 1.0f, 2.0f) == 0 && sound->pan == -10000,
          "PlayAt takes three floats");
}

void CheckTheRaises(SoundBase* sound, ProbeRaiseFunction raise) {
    unsigned char notWave[64];
    memset(notWave, 0, sizeof notWave);
    PutU32(notWave + 4, 1);
    bool caught = false;
    try {
        sound->LoadFromMemory(notWave, sizeof notWave);
    } catch (SoundException e) {
        caught = true;
        Check(Contains(e.text, "sound_buffer.cpp\n") && Contains(e.text, "244\n"),
              "an image that is not a wave raises from line 244 of the sound object");
        static const unsigned char zeros[32] = {};
        Check(memcmp(e.header, zeros, sizeof zeros) == 0, "the exception's header is zero");
    }
    Check(caught, "the raise is caught by value");
    Check(sound->IsPlaying(), "the sound that refused the image plays on");

    caught = false;
    try {
        sound->LoadFromMemory(notWave, sizeof notWave);
    } catch (const SoundException& e) {
        caught = Contains(e.text, "244\n");
    }
    Check(caught, "the same raise is caught again, by reference to const");

    char longMessage[1501];
    memset(longMessage, 'x', sizeof longMessage - 1);
    longMessage[sizeof longMessage - 1] = 0;
    int raised = 0;
    try {
        raise(longMessage);
    } catch (SoundException e) {
        raised += Contains(e.text, "probe.cpp\n") && Contains(e.text, longMessage) ? 1 : 0;
    }
    try {
        raise("short");
    } catch (SoundException e) {
        raised += Contains(e.text, "short") && !Contains(e.text, "xxx") && ZeroAfterText(e) ? 1 : 0;
    }
    Check(raised == 2, "a second raise carries no byte of the first");
}

}  // namespace

int main() {
    void* library = LoadLibraryA("sound_probe.dll");
    Check(library != nullptr, "the library loads");
    if (library == nullptr) return 1;
    const auto create =
        reinterpret_cast<CreateProbeSoundFunction>(GetProcAddress(library, "CreateProbeSound"));
    const auto raise = reinterpret_cast<ProbeRaiseFunction>(GetProcAddress(library, "ProbeRaise"));
    const auto stray =
        reinterpret_cast<ProbeThrowStrayFunction>(GetProcAddress(library, "ProbeThrowStray"));
    Check(create != nullptr && raise != nullptr && stray != nullptr, "the entries are found");
    if (create == nullptr || raise == nullptr || stray == nullptr) return 1;

    SoundBase* sound = create();
    CheckTheSoundObject(sound);
    CheckTheRaises(sound, raise);
    Check(stray() == 1, "an exception that is not a SoundException becomes the failure result");
    sound->Destroy(1);
    Check(FreeLibrary(library) != 0, "the library unloads");
    printf("%d failed\n", failures);
    return failures;
}
