// A game built with the platform's usual C++ compiler, as the games that use
// sound.dll are. It includes only the library's public header, loads the DLL
// at run time and plays through it as a game does: the entry table, the voice
// handles compiled from the header, the sound objects' virtual operations,
// SoundException caught by value, the stream player playing Ogg Vorbis. What it plays goes to
// the audio capture file, where it checks that it was heard. It prints one
// line per check and exits with the number of checks that failed.
#include "sound_api.h"

extern "C" {
typedef struct FILE FILE;
int __cdecl printf(const char* format, ...);
FILE* __cdecl fopen(const char* path, const char* mode);
unsigned int __cdecl fwrite(const void* data, unsigned int size, unsigned int count, FILE* file);
unsigned int __cdecl fread(void* data, unsigned int size, unsigned int count, FILE* file);
int __cdecl fseek(FILE* file, long offset, int origin);
long __cdecl ftell(FILE* file);
int __cdecl fclose(FILE* file);
char* __cdecl strstr(const char* text, const char* part);
char* __cdecl strcpy(char* destination, const char* source);
char* __cdecl strcat(char* destination, const char* source);
void* __cdecl memcpy(void* destination, const void* source, unsigned int size);
void* __cdecl memset(void* destination, int value, unsigned int size);
int __cdecl _mkdir(const char* path);

struct WindowClass {
    unsigned int style;
    void* procedure;
    int classExtra, windowExtra;
    void *instance, *icon, *cursor, *background;
    const char *menuName, *className;
};
__declspec(dllimport) void* __stdcall LoadLibraryA(const char* name);
__declspec(dllimport) void* __stdcall GetProcAddress(void* module, const char* name);
__declspec(dllimport) int __stdcall FreeLibrary(void* module);
__declspec(dllimport) void __stdcall Sleep(unsigned long ms);
__declspec(dllimport) unsigned long __stdcall GetTickCount();
__declspec(dllimport) unsigned long __stdcall GetTempPathA(unsigned long size, char* path);
__declspec(dllimport) unsigned long __stdcall GetEnvironmentVariableA(const char* name, char* value,
                                                                      unsigned long size);
__declspec(dllimport) void* __stdcall GetModuleHandleA(const char* name);
__declspec(dllimport) unsigned short __stdcall RegisterClassA(const WindowClass* windowClass);
__declspec(dllimport) void* __stdcall CreateWindowExA(unsigned long exStyle, const char* className,
                                                      const char* title, unsigned long style, int x,
                                                      int y, int width, int height, void* parent,
                                                      void* menu, void* instance, void* parameter);
__declspec(dllimport) int __stdcall DestroyWindow(void* window);
__declspec(dllimport) long __stdcall DefWindowProcA(void* window, unsigned int message,
                                                    unsigned int wParam, long lParam);
__declspec(dllimport) int __stdcall PostMessageA(void* window, unsigned int message,
                                                 unsigned int wParam, long lParam);
__declspec(dllimport) unsigned long __stdcall GetCurrentThreadId();
__declspec(dllimport) int __stdcall EnumThreadWindows(unsigned long thread,
                                                      int(__stdcall* callback)(void*, long),
                                                      long parameter);
__declspec(dllimport) int __stdcall GetClassNameA(void* window, char* name, int size);
}

namespace {

int failures = 0;

void Check(bool passed, const char* what) {
    printf("%s: %s\n", passed ? "ok" : "FAILED", what);
    if (!passed) ++failures;
}

bool Contains(const char* text, const char* part) { return strstr(text, part) != nullptr; }

// Waits up to timeoutMs for done() to hold.
template <typename Condition>
bool WaitFor(Condition done, unsigned long timeoutMs) {
    const unsigned long start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > timeoutMs) return false;
        Sleep(10);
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

// The 44 bytes of a mono PCM wave image's header, before dataBytes of
// samples, each bits wide (stored in whole bytes), at rate.
void PutWaveHeader(unsigned char* bytes, uint32_t rate, uint16_t bits, uint32_t dataBytes) {
    memset(bytes, 0, 44);
    memcpy(bytes, "RIFF\0\0\0\0WAVEfmt ", 16);
    PutU32(bytes + 4, 36 + dataBytes);
    PutU32(bytes + 16, 16);
    PutU16(bytes + 20, 1);
    PutU16(bytes + 22, 1);
    PutU32(bytes + 24, rate);
    PutU32(bytes + 28, rate * (bits / 8));
    PutU16(bytes + 32, bits / 8);
    PutU16(bytes + 34, bits);
    memcpy(bytes + 36, "data", 4);
    PutU32(bytes + 40, dataBytes);
}

// A wave file of 16-bit mono at 22050 Hz, one second of one constant value:
// voices of it that sound together add up to a plateau of their sum, however
// their starts fall.
bool WriteWaveFile(const char* path, int16_t value) {
    static unsigned char bytes[44 + 44100];
    PutWaveHeader(bytes, 22050, 16, 44100);
    for (unsigned int i = 44; i < sizeof bytes; i += 2)
        PutU16(bytes + i, static_cast<uint16_t>(value));
    FILE* file = fopen(path, "wb");
    if (file == nullptr) return false;
    const bool written = fwrite(bytes, 1, sizeof bytes, file) == sizeof bytes;
    fclose(file);
    return written;
}

// The audio capture file that the sound set-up writes: a wave header, then
// 32-bit float samples.
struct Capture {
    char path[512];

    bool Open() {
        char unixPath[480];
        const unsigned long length =
            GetEnvironmentVariableA("SOUND_CAPTURE_FILE", unixPath, sizeof unixPath);
        if (length == 0 || length >= sizeof unixPath) return false;
        strcpy(path, "Z:");
        strcat(path, unixPath);
        return true;
    }

    long End() {
        FILE* file = fopen(path, "rb");
        if (file == nullptr) return 0;
        fseek(file, 0, 2);
        const long end = ftell(file);
        fclose(file);
        return end;
    }

    // The largest magnitude among the samples written after byte from.
    float Peak(long from) {
        FILE* file = fopen(path, "rb");
        if (file == nullptr) return 0.0f;
        from -= (from - 44) % 4;
        fseek(file, from, 0);
        float peak = 0.0f;
        float block[4096];
        unsigned int got;
        while ((got = fread(block, 4, 4096, file)) > 0) {
            for (unsigned int i = 0; i < got; ++i) {
                const float magnitude = block[i] < 0 ? -block[i] : block[i];
                if (magnitude < 2.0f && magnitude > peak) peak = magnitude;
            }
        }
        fclose(file);
        return peak;
    }

    // Waits until the device has written another ms of sound after from.
    bool WaitPast(long from, unsigned long ms) {
        return WaitFor([&] { return End() > from + static_cast<long>(ms) * 48 * 8; }, 5000);
    }
};

// The game's own exception, thrown by its callbacks.
struct GameError {
    int code;
};

// An image that is not a wave: loading it raises at line 244.
unsigned char notWave[64];

// A call that the game makes from its own code while the library is running:
// loading notWave into sound, caught here as the game catches (or read as the
// failure result).
struct CallFromGameCode {
    SoundBase* sound = nullptr;
    int result = -1;
    bool caught = false;

    void Run() {
        SoundBase* loading = sound;
        sound = nullptr;  // once
        if (loading == nullptr) return;
        try {
            result = loading->LoadFromMemory(notWave, sizeof notWave);
        } catch (SoundException e) {
            caught = Contains(e.text, "sound_buffer.cpp\n") && Contains(e.text, " 244\n");
        }
    }
};

CallFromGameCode callInFromCallback;
CallFromGameCode callInFromWindow;
int throwsLeft = 0;

void SOUND_CALL ThrowFromCallback(int32_t, const char*) {
    if (throwsLeft > 0) {
        --throwsLeft;
        throw GameError{7};
    }
}

void SOUND_CALL CallInFromCallback(int32_t, const char*) { callInFromCallback.Run(); }

const unsigned int kCallInMessage = 0x8001;  // WM_APP + 1

// Presses OK of the message boxes of this thread.
int __stdcall CloseMessageBox(void* window, long) {
    char name[16];
    if (GetClassNameA(window, name, sizeof name) > 0 && strstr(name, "#32770") == name) {
        PostMessageA(window, 0x0111, 1, 0);  // WM_COMMAND, IDOK
    }
    return 1;
}

long __stdcall WindowProcedure(void* window, unsigned int message, unsigned int wParam,
                               long lParam) {
    if (message == kCallInMessage) {
        callInFromWindow.Run();
        EnumThreadWindows(GetCurrentThreadId(), CloseMessageBox, 0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void* CreateGameWindow() {
    WindowClass windowClass;
    memset(&windowClass, 0, sizeof windowClass);
    windowClass.procedure = reinterpret_cast<void*>(WindowProcedure);
    windowClass.instance = GetModuleHandleA(nullptr);
    windowClass.className = "TestGameWindow";
    RegisterClassA(&windowClass);
    return CreateWindowExA(0, "TestGameWindow", "test game", 0, 0, 0, 320, 240, nullptr, nullptr,
                           windowClass.instance, nullptr);
}

const uint32_t kPreloadedSet = 1;
const uint32_t kOnDemandSet = 2;

void CheckTheTable(SoundApi* api, SoundApi* again) {
    Check(again == api, "GetSoundApi returns the same table every time");
    Check(api->reserved24 == nullptr, "entry 24 is left as it was at load");
    Check(api->GetVersion() == SOUND_LIBRARY_VERSION, "the library's version");
}

void CheckSetsAndVoices(SoundApi* api, const char* folder, Capture& capture) {
    char preloaded[300], onDemand[300], item[300];
    strcpy(preloaded, folder);
    strcat(preloaded, "\\preloaded");
    _mkdir(preloaded);
    strcpy(item, preloaded);
    strcat(item, "\\0.wav");
    Check(WriteWaveFile(item, 1000), "a wave file for the preloaded set");
    strcpy(item, preloaded);
    strcat(item, "\\1.wav");
    WriteWaveFile(item, -1000);
    strcpy(onDemand, folder);
    strcat(onDemand, "\\on_demand.wav");
    WriteWaveFile(onDemand, 2000);

    Check(api->CreatePools(4, 8) == 0 && api->CreateAll(false) == 0, "pools of 4 and 8 slots");
    Check(api->AddSoundSet(preloaded, kPreloadedSet, nullptr, true) == 0 &&
              api->IsItemLoaded(kPreloadedSet, 1),
          "a preloaded set loads its two items");
    Check(api->AddSoundSet(onDemand, kOnDemandSet, nullptr, false) == 0 &&
              !api->IsItemLoaded(kOnDemandSet, 0),
          "a set loaded on demand loads nothing yet");

    // One voice, then three of the same item at once: the capture holds
    // their sum.
    VoiceHandle one(api);
    long from = capture.End();
    Check(one.Start(kPreloadedSet, 0) == 0 && one.IsPlaying(), "a voice plays an item");
    capture.WaitPast(from, 300);
    const float single = capture.Peak(from);
    one.Stop();
    VoiceHandle voices[3] = {VoiceHandle(api), VoiceHandle(api), VoiceHandle(api)};
    from = capture.End();
    bool started = true;
    for (VoiceHandle& voice : voices) started = started && voice.Start(kPreloadedSet, 0) == 0;
    Check(started && voices[0].IsValid() && voices[2].IsValid(), "three voices of one item");
    capture.WaitPast(from, 300);
    const float sum = capture.Peak(from);
    printf("one voice peaks at %.4f, three at %.4f\n", single, sum);
    Check(single > 0.02f && sum > 2.5f * single && sum < 3.5f * single,
          "three voices are heard as the sum of one");

    // The handle's operations, compiled here from the header.
    VoiceHandle handle(api);
    handle.SetLoop(true);
    Check(handle.Start(kPreloadedSet, 1) == 0 && handle.voice->sound->loop, "a looping voice");
    Check(handle.SetVolume(-600) == 0 && handle.volume == -600, "SetVolume");
    Check(handle.SetPan(-2000) == 0 && handle.pan == -2000, "SetPan");
    Check(handle.SetFrequency(11025) == 0, "SetFrequency");
    Check(handle.SetLoop(false) == 0 && !handle.voice->sound->loop,
          "SetLoop writes the sound's loop");
    Check(WaitFor([&] { return handle.GetPosition() > 0; }, 2000), "GetPosition moves on");
    Check(handle.Stop() == 0 && !handle.IsPlaying(), "Stop");
    Check(handle.voice->sound->GetLevel(0) == 0.0f, "GetLevel of a stopped voice is 0.0");

    VoiceHandle later(api);
    Check(later.Start(kOnDemandSet, 0) == 0 && api->IsItemLoaded(kOnDemandSet, 0),
          "the first start of an on-demand item loads it");
    Check(later.StartAt(kPreloadedSet, 1, 320.0f, 0.0f, 0.0f) == 0 &&
              later.voice->sound->pan == 10000,
          "StartAt pans from x");
    api->StopAllVoices();
    Check(!later.IsPlaying(), "StopAllVoices");
}

void CheckTheStreamPlayer(SoundApi* api, Capture& capture) {
    const char music[] = "Z:\\usr\\share\\sounds\\freedesktop\\stereo\\complete.oga";
    SoundBase* player = api->GetPlayer();
    Check(player->streaming && player->loop, "the stream player streams and loops");
    Check(api->PlayerLoad(music) == 0, "the stream player loads an Ogg Vorbis file");
    Check(api->PlayerGetLength() > 1000, "its length is the whole file's");
    const long from = capture.End();
    Check(api->PlayerPlay() == 0 && api->PlayerIsPlaying(), "the stream player plays");
    Check(WaitFor([&] { return api->PlayerGetPosition() > 300; }, 5000),
          "its position moves on as it plays");
    Check(WaitFor([&] { return api->PlayerGetLevel(0) > 0.0f; }, 2000), "its level meter moves");
    capture.WaitPast(from, 300);
    Check(capture.Peak(from) > 0.01f, "the music is heard");
    Check(api->PlayerFadeVolume(-10000, 200) == 0 && api->PlayerIsFading(), "a fade starts");
    Check(WaitFor(
              [&] {
                  api->PlayerUpdateFade();
                  return !api->PlayerIsFading();
              },
              3000) &&
              api->PlayerGetVolume() == -10000,
          "the fade ends at its target");
    Check(api->PlayerStop() == 0 && !api->PlayerIsPlaying(), "the stream player stops");
}

void CheckTheRaises(SoundApi* api) {
    // Two sets are registered: eight more fill the table.
    bool registered = true;
    for (uint32_t key = 10; key < 18; ++key) {
        registered = registered && api->AddSoundSet("nothing", key, nullptr, false) == 0;
    }
    Check(registered, "ten sets are registered");
    bool caught = false;
    try {
        api->AddSoundSet("eleventh", 99, nullptr, false);
    } catch (SoundException e) {
        caught = Contains(e.text, "sound_table.cpp\n") && Contains(e.text, " 50\n") &&
                 Contains(e.text, "10)");
    }
    Check(caught, "an eleventh set is caught by value with line 50 and value 10");
    Check(api->FindSoundSet(99) < 0, "the eleventh set is not registered");

    // The same raise read as a failure result instead.
    api->SetFailureMode(kSoundFailuresReturn);
    Check(api->AddSoundSet("eleventh", 99, nullptr, false) == 1 &&
              Contains(api->GetLastFailureText(), " 50\n"),
          "in the other failure mode the raise is a failure result and a text");
    api->SetFailureMode(kSoundFailuresRaise);

    // A sound of the game's own raises from its virtual operation.
    SoundBase* own = api->CreateSound(false);
    caught = false;
    try {
        own->LoadFromMemory(notWave, sizeof notWave);
    } catch (const SoundException& e) {
        caught = Contains(e.text, "sound_buffer.cpp\n") && Contains(e.text, " 244\n");
    }
    Check(caught, "an image that is not a wave raises from the sound's operation");
    Check(api->DestroySound(own) == 0, "DestroySound");
}

// The table is full: each further set raises at line 50, which calls the
// report callback (the raise's text is debugger output) first.
bool EleventhSetRaises(SoundApi* api) {
    try {
        api->AddSoundSet("eleventh", 99, nullptr, false);
    } catch (SoundException e) {
        return Contains(e.text, " 50\n") && !Contains(e.text, " 244\n");
    }
    return false;
}

void CheckTheGamesCodeCalledByTheLibrary(SoundApi* api, void* window) {
    // A report callback that throws the game's own exception: it reaches the
    // game, and the library stays as it was for the calls after it.
    api->SetReportCallback(ThrowFromCallback);
    throwsLeft = 1;
    bool caught = false;
    try {
        api->AddSoundSet("eleventh", 99, nullptr, false);
    } catch (GameError e) {
        caught = e.code == 7;
    } catch (SoundException) {
    }
    Check(caught, "a callback's own exception reaches the game through the library");
    Check(EleventhSetRaises(api), "after it, a raise is still caught as SoundException");
    api->SetFailureMode(kSoundFailuresReturn);
    Check(api->AddSoundSet("eleventh", 99, nullptr, false) == 1,
          "after it, a raise is still a failure result in the other mode");
    api->SetFailureMode(kSoundFailuresRaise);

    // A callback that calls the library, which raises: a call of the game.
    SoundBase* own = api->CreateSound(false);
    api->SetReportCallback(CallInFromCallback);
    callInFromCallback.sound = own;
    Check(EleventhSetRaises(api) && callInFromCallback.caught,
          "a callback catches the raise of the operation it calls, and the raise that called "
          "it goes on with its own text");
    api->SetFailureMode(kSoundFailuresReturn);
    callInFromCallback = CallFromGameCode();
    callInFromCallback.sound = own;
    Check(api->AddSoundSet("eleventh", 99, nullptr, false) == 1 && callInFromCallback.result == 1 &&
              Contains(api->GetLastFailureText(), " 50\n"),
          "in the other mode both are failure results, and the last failure is the outer one");
    api->SetFailureMode(kSoundFailuresRaise);

    // The report's message box runs the game's window procedure, which calls
    // the library: a call of the game too.
    api->SetReportCallback(nullptr);
    SoundBase* other = api->CreateSound(false);
    callInFromWindow.sound = other;
    PostMessageA(window, kCallInMessage, 0, 0);
    // 64-bit PCM, which DirectSound does not play: refused as DirectSound
    // refuses it, with a report in a message box.
    unsigned char badFormat[44 + 8] = {};
    PutWaveHeader(badFormat, 8000, 64, 8);
    Check(own->LoadFromMemory(badFormat, sizeof badFormat) == 1 && callInFromWindow.caught,
          "the window procedure run by a report's message box catches the raise of the "
          "operation it calls");
    Check(api->DestroySound(own) == 0 && api->DestroySound(other) == 0, "DestroySound");
}

}  // namespace

int main() {
    void* library = LoadLibraryA("sound.dll");
    Check(library != nullptr, "sound.dll loads");
    if (library == nullptr) return 1;
    const auto getSoundApi =
        reinterpret_cast<GetSoundApiFunction>(GetProcAddress(library, "GetSoundApi"));
    Check(getSoundApi != nullptr, "GetSoundApi is exported");
    if (getSoundApi == nullptr) return 1;
    SoundApi* api = getSoundApi();
    CheckTheTable(api, getSoundApi());

    Capture capture;
    Check(capture.Open(), "the capture file is named");
    void* window = CreateGameWindow();
    Check(api->CreateDevice(window) == 0 && api->GetDevice() != nullptr,
          "a device for the game's window");

    char folder[260];
    GetTempPathA(sizeof folder, folder);
    strcat(folder, "sound_test_game");
    _mkdir(folder);
    CheckSetsAndVoices(api, folder, capture);
    CheckTheStreamPlayer(api, capture);
    memset(notWave, 0, sizeof notWave);
    PutU32(notWave + 4, 1);
    CheckTheRaises(api);
    CheckTheGamesCodeCalledByTheLibrary(api, window);

    Check(api->Shutdown() == 0 && api->GetDevice() == nullptr, "Shutdown releases the device");
    DestroyWindow(window);
    Check(FreeLibrary(library) != 0, "sound.dll unloads");
    printf("%d failed\n", failures);
    return failures;
}
