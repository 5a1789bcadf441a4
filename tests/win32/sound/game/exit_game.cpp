// A game that ends while its sounds play, built with the platform's usual C++
// compiler as the games that use sound.dll are: three streams (the stream
// player and two Ogg Vorbis sounds of its own) and a looping voice play, then
// the game ends, in the way its one argument names, without calling Shutdown
// or unloading the library:
//   exit          the C run-time's exit
//   ExitProcess   the system's ExitProcess
//   thread        ExitProcess from a second thread while the game's thread is
//                 loading a sound
// The process exits with 7 when it got that far; 1 when it could not set up
// its sounds.
#include "sound_api.h"

extern "C" {
typedef struct FILE FILE;
int __cdecl printf(const char* format, ...);
FILE* __cdecl fopen(const char* path, const char* mode);
unsigned int __cdecl fwrite(const void* data, unsigned int size, unsigned int count, FILE* file);
int __cdecl fclose(FILE* file);
int __cdecl strcmp(const char* a, const char* b);
char* __cdecl strcat(char* destination, const char* source);
void* __cdecl memcpy(void* destination, const void* source, unsigned int size);
void* __cdecl memset(void* destination, int value, unsigned int size);
void __cdecl exit(int status);

__declspec(dllimport) void* __stdcall LoadLibraryA(const char* name);
__declspec(dllimport) void* __stdcall GetProcAddress(void* module, const char* name);
__declspec(dllimport) void __stdcall ExitProcess(unsigned int code);
__declspec(dllimport) void __stdcall Sleep(unsigned long ms);
__declspec(dllimport) unsigned long __stdcall GetTickCount();
__declspec(dllimport) unsigned long __stdcall GetTempPathA(unsigned long size, char* path);
__declspec(dllimport) unsigned long __stdcall GetCurrentProcessId();
__declspec(dllimport) void* __stdcall CreateThread(void* attributes, unsigned long stackSize,
                                                   unsigned long(__stdcall* start)(void*),
                                                   void* parameter, unsigned long flags,
                                                   unsigned long* id);
__declspec(dllimport) void* __stdcall GetDesktopWindow();
}

namespace {

const char kMusic[] = "Z:\\usr\\share\\sounds\\freedesktop\\stereo\\complete.oga";
const char kBell[] = "Z:\\usr\\share\\sounds\\freedesktop\\stereo\\bell.oga";
const char kMessage[] = "Z:\\usr\\share\\sounds\\freedesktop\\stereo\\message.oga";
const int kExitCode = 7;

void PutU32(unsigned char* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

// One second of a 16-bit mono square wave at 22050 Hz.
bool WriteWaveFile(const char* path) {
    static unsigned char bytes[44 + 44100];
    memcpy(bytes, "RIFF\0\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0", 24);
    PutU32(bytes + 4, 36 + 44100);
    PutU32(bytes + 24, 22050);
    PutU32(bytes + 28, 44100);
    memcpy(bytes + 32, "\x02\0\x10\0data", 8);
    PutU32(bytes + 40, 44100);
    for (unsigned int i = 44; i < sizeof bytes; i += 2) {
        const uint16_t value = (i / 100) % 2 ? 3000 : static_cast<uint16_t>(-3000);
        bytes[i] = static_cast<unsigned char>(value);
        bytes[i + 1] = static_cast<unsigned char>(value >> 8);
    }
    FILE* file = fopen(path, "wb");
    if (file == nullptr) return false;
    const bool written = fwrite(bytes, 1, sizeof bytes, file) == sizeof bytes;
    fclose(file);
    return written;
}

SoundBase* StreamOfItsOwn(SoundApi* api, const char* path) {
    SoundBase* sound = api->CreateOggSound(false);
    if (sound == nullptr) return nullptr;
    sound->SetStreaming(true);
    sound->loop = true;
    if (sound->Load(path) != 0 || sound->Play() != 0) return nullptr;
    return sound;
}

// Set by the game's thread just before each Load.
volatile long loading = 0;

unsigned long __stdcall ExitWhileLoading(void*) {
    while (loading == 0) Sleep(1);
    // Somewhere inside the Load, not always at its start.
    const unsigned long spin = GetTickCount() % 7;
    for (unsigned long start = GetTickCount(); GetTickCount() - start < spin;) {
    }
    ExitProcess(kExitCode);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 1;
    const char* way = argv[1];
    void* library = LoadLibraryA("sound.dll");
    if (library == nullptr) return 1;
    const auto getSoundApi =
        reinterpret_cast<GetSoundApiFunction>(GetProcAddress(library, "GetSoundApi"));
    if (getSoundApi == nullptr) return 1;
    SoundApi* api = getSoundApi();
    api->SetFailureMode(kSoundFailuresReturn);
    if (api->CreateDevice(GetDesktopWindow()) != 0 || api->CreatePools(1, 2) != 0 ||
        api->CreateAll(false) != 0) {
        return 1;
    }

    char wave[300];
    GetTempPathA(200, wave);
    strcat(wave, "sound_exit_game.wav");
    // Another run may be writing it: every run writes the same bytes.
    WriteWaveFile(wave);
    VoiceHandle voice(api);
    voice.SetLoop(true);
    if (api->AddSoundSet(wave, 1, nullptr, true) != 0 || voice.Start(1, 0) != 0) return 1;

    if (api->PlayerLoad(kMusic) != 0 || api->PlayerPlay() != 0) return 1;
    SoundBase* bell = StreamOfItsOwn(api, kBell);
    SoundBase* message = StreamOfItsOwn(api, kMessage);
    if (bell == nullptr || message == nullptr) return 1;
    // Every stream's thread refills it.
    const unsigned long start = GetTickCount();
    while (api->PlayerGetPosition() < 100 || bell->GetPosition() < 100 ||
           message->GetPosition() < 100) {
        if (GetTickCount() - start > 5000) return 1;
        Sleep(10);
    }
    printf("process %lu ends by %s\n", GetCurrentProcessId(), way);

    if (strcmp(way, "exit") == 0) exit(kExitCode);
    if (strcmp(way, "ExitProcess") == 0) ExitProcess(kExitCode);
    if (strcmp(way, "thread") != 0) return 1;
    CreateThread(nullptr, 0, ExitWhileLoading, nullptr, 0, nullptr);
    for (;;) {
        loading = 1;
        bell->Load(kBell);
        bell->Play();
    }
}
