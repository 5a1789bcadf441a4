// soundplay: a small program that uses sound.dll as a game does. It loads the
// library, takes its entry table, registers a preloaded and an on-demand
// sound set, plays chords and several voices of one item at once, then
// streams Ogg Vorbis music through the stream player while it prints a level
// meter, and fades the music out.
//
// usage: soundplay FOLDER   (the demo sounds made at build time)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "sound_api.h"

namespace {

const uint32_t kChime = 1;  // preloaded: three notes
const uint32_t kBlip = 2;   // loaded on demand: one item

// Lets the sound play for ms while the game "runs".
void Run(DWORD ms) { Sleep(ms); }

bool Failed(SoundApi* api, int result, const char* what) {
    if (result == 0) return false;
    std::printf("%s failed: %s\n", what, api->GetLastFailureText());
    return true;
}

void PlayChimes(SoundApi* api) {
    std::printf("a preloaded set: three notes one after another, then all three at once\n");
    VoiceHandle notes[3] = {VoiceHandle(api), VoiceHandle(api), VoiceHandle(api)};
    for (int32_t item = 0; item < 3; ++item) {
        notes[item].SetPan(-6000 + 6000 * item);
        notes[item].Start(kChime, item);
        Run(350);
    }
    Run(400);
    for (int32_t item = 0; item < 3; ++item) notes[item].Start(kChime, item);
    Run(900);
}

void PlayBlips(SoundApi* api) {
    std::printf("an on-demand set: its item loads at the first start; four voices of it at once\n");
    VoiceHandle blips[4] = {VoiceHandle(api), VoiceHandle(api), VoiceHandle(api), VoiceHandle(api)};
    for (int i = 0; i < 4; ++i) {
        blips[i].SetFrequency(22050 + 11025 * i);
        blips[i].StartAt(kBlip, 0, -320.0f + 213.0f * i, 0.0f, 0.0f);
        Run(120);
    }
    Run(500);
}

void PlayMusic(SoundApi* api, const std::string& music) {
    if (Failed(api, api->PlayerLoad(music.c_str()), "loading the music")) return;
    std::printf("the stream player: %s, %u ms, streamed and looping\n", music.c_str(),
                api->PlayerGetLength());
    api->PlayerPlay();
    for (int tick = 0; tick < 30; ++tick) {
        // A peak meter: the loudest of the levels read over a tenth of a second.
        float level = 0.0f;
        for (int look = 0; look < 20; ++look) {
            level = std::max(level, api->PlayerGetLevel(0));
            Run(5);
        }
        const int bars = static_cast<int>(level * 50.0f);
        std::printf("%6d ms  level %.2f  %s\n", api->PlayerGetPosition(), level,
                    std::string(bars, '#').c_str());
    }
    std::printf("fading out over one second\n");
    api->PlayerFadeVolume(-10000, 1000);
    while (api->PlayerIsFading()) {
        api->PlayerUpdateFade();
        Run(20);
    }
    api->PlayerStop();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::printf("usage: soundplay FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    HMODULE library = LoadLibraryA("sound.dll");
    if (library == nullptr) {
        std::printf("sound.dll is not found\n");
        return 1;
    }
    auto getSoundApi = reinterpret_cast<GetSoundApiFunction>(
        reinterpret_cast<void*>(GetProcAddress(library, "GetSoundApi")));
    SoundApi* api = getSoundApi();
    // A program built with g++ cannot catch the raises of the platform's
    // compiler: it reads failures as results and texts instead.
    api->SetFailureMode(kSoundFailuresReturn);
    std::printf("sound.dll version %u.%u\n", api->GetVersion() >> 16, api->GetVersion() & 0xFFFF);

    int status = 1;
    if (!Failed(api, api->CreateDevice(GetDesktopWindow()), "opening the device") &&
        !Failed(api, api->CreatePools(8, 16), "building the pools") &&
        !Failed(api, api->CreateAll(false), "attaching the pools") &&
        !Failed(api, api->AddSoundSet((folder + "\\chime").c_str(), kChime, nullptr, true),
                "registering the chimes") &&
        !Failed(api, api->AddSoundSet((folder + "\\blip.wav").c_str(), kBlip, nullptr, false),
                "registering the blip")) {
        PlayChimes(api);
        PlayBlips(api);
        PlayMusic(api, folder + "\\music.ogg");
        status = 0;
    }
    api->Shutdown();
    FreeLibrary(library);
    if (const char* capture = std::getenv("SOUND_CAPTURE_FILE")) {
        std::printf("what was played went to %s\n", capture);
    }
    return status;
}
