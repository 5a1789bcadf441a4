// The library's entry table and its one exported function, GetSoundApi.
//
// Every entry is a call of the game into the library, so each that can raise
// or load runs through CallFromGame: a SoundException reaches the game as its
// compiler's own exception (or as the failure value, as the game chose), and
// nothing else that is thrown inside ever leaves the library.
#include <cstddef>
#include <optional>

#include "api/sound_library_win32.h"
#include "api/stream_player_win32.h"
#include "core/buffer_flags.h"
#include "core/failure_report.h"
#include "core/pan_position.h"
#include "core/volume_fade.h"
#include "device/game_boundary_win32.h"

namespace {

SoundLibrary& Library() { return TheSoundLibrary(); }
SoundTable& Table() { return TheSoundLibrary().table; }

// The fade of the stream player's volume under way, if any.
std::optional<VolumeFade> playerFade;

}  // namespace

// The operations behind the entries, each named as its entry.
namespace entry {

// --- The library ---

uint32_t SOUND_CALL GetVersion() { return SOUND_LIBRARY_VERSION; }

int SOUND_CALL Shutdown() {
    return CallFromGame(1, [] {
        playerFade.reset();
        ShutDownStreamPlayer();
        SoundCreateInfo none = {nullptr, 0};
        StreamPlayer().Create(&none);
        return Library().Shutdown();
    });
}

SoundReportCallback SOUND_CALL SetReportCallback(SoundReportCallback callback) {
    return ::SetReportCallback(callback);
}

const char* SOUND_CALL GetLastFailureText() { return LastFailureText(); }

int32_t SOUND_CALL SetFailureMode(int32_t mode) {
    if (mode != kSoundFailuresRaise && mode != kSoundFailuresReturn) {
        return game_boundary::failureMode.load();
    }
    return game_boundary::failureMode.exchange(mode);
}

// --- The device ---

int SOUND_CALL CreateDevice(void* window) {
    return CallFromGame(1, [&] {
        if (Library().CreateDevice(static_cast<HWND>(window)) != 0) return 1;
        SoundCreateInfo info = {Library().Device(), 0};
        return StreamPlayer().Create(&info);
    });
}

int SOUND_CALL ReleaseDevice() {
    return CallFromGame(1, [] {
        playerFade.reset();
        StreamPlayer().Close();
        SoundCreateInfo none = {nullptr, 0};
        StreamPlayer().Create(&none);
        return Library().ReleaseDevice();
    });
}

IDirectSound8* SOUND_CALL GetDevice() { return Library().Device(); }

int SOUND_CALL SetGlobalFocus(bool on) {
    globalFocus = on;
    return 0;
}

int SOUND_CALL SetPanExtent(float minimum, float maximum) {
    // An empty or reversed extent would divide by zero or swap the speakers.
    if (!(minimum < maximum)) return 1;
    panExtentMin = minimum;
    panExtentMax = maximum;
    return 0;
}

// --- The sound table ---

int SOUND_CALL CreatePools(int32_t sourceCount, int32_t voiceCount) {
    return CallFromGame(1, [&] { return Library().CreatePools(sourceCount, voiceCount); });
}

int SOUND_CALL ReleasePools() {
    return CallFromGame(1, [] { return Library().ReleasePools(); });
}

int SOUND_CALL CreateAll(bool use3D) {
    return CallFromGame(1, [&] { return Library().CreateAll(use3D); });
}

int SOUND_CALL AddSoundSet(const char* name, uint32_t key, const uint8_t* abortFlag, bool preload) {
    return CallFromGame(1, [&] {
        if (name == nullptr) return 1;
        return Table().AddSoundSet(name, key, abortFlag, preload);
    });
}

int SOUND_CALL ReleaseSoundSet(uint32_t key) {
    return CallFromGame(1, [&] { return Table().ReleaseSoundSet(key); });
}

int SOUND_CALL ReleaseAllSlots() {
    return CallFromGame(1, [] { return Table().ReleaseAllSlots(); });
}

int SOUND_CALL ClearSoundSets() {
    return CallFromGame(1, [] { return Library().ClearSoundSets(); });
}

int SOUND_CALL StopAllVoices() {
    return CallFromGame(1, [] {
        Table().StopAllVoices();
        return 0;
    });
}

int SOUND_CALL StopSoundSet(uint32_t key) {
    return CallFromGame(1, [&] { return Library().StopSoundSet(key); });
}

int SOUND_CALL SetAutoPlay(bool on) {
    return CallFromGame(1, [&] { return Table().SetAutoPlay(on); });
}

int32_t SOUND_CALL FindSoundSet(uint32_t key) { return Table().FindEntry(key); }

bool SOUND_CALL IsPreloaded(uint32_t key) { return Table().IsPreloaded(key); }

bool SOUND_CALL IsItemLoaded(uint32_t key, int32_t item) {
    return Table().FindSource(key, item) != nullptr;
}

int32_t SOUND_CALL CountSoundSetItems(const char* name) {
    return CallFromGame(0, [&] { return name == nullptr ? 0 : ItemCount(name); });
}

int32_t SOUND_CALL GetSourceCount() { return Table().sourceCount; }

int32_t SOUND_CALL GetVoiceCount() { return Table().voiceCount; }

SoundSlot* SOUND_CALL GetSourceSlot(int32_t index) {
    if (index < 0 || index >= Table().sourceCount) return nullptr;
    return Table().SourceSlot(index);
}

SoundSlot* SOUND_CALL GetVoiceSlot(int32_t index) {
    if (index < 0 || index >= Table().voiceCount) return nullptr;
    return Table().VoiceSlot(index);
}

// --- Sounds of the game's own ---

SoundBase* SOUND_CALL CreateSound(bool use3D) {
    return CallFromGame<SoundBase*>(nullptr, [&] { return Library().CreateSound(use3D); });
}

SoundBase* SOUND_CALL CreateOggSound(bool use3D) {
    return CallFromGame<SoundBase*>(nullptr, [&] { return Library().CreateOggSound(use3D); });
}

int SOUND_CALL DestroySound(SoundBase* sound) {
    return CallFromGame(1, [&] { return Library().DestroySound(sound); });
}

SoundBase* SOUND_CALL GetPlayer() { return &StreamPlayer(); }

SoundSlot* SOUND_CALL AcquireVoice(uint32_t key, int32_t item, VoiceHandle* owner) {
    return CallFromGame<SoundSlot*>(nullptr,
                                    [&] { return Table().AcquireVoice(key, item, owner); });
}

// --- The stream player ---

int SOUND_CALL PlayerLoad(const char* fileName) {
    return CallFromGame(1, [&] {
        playerFade.reset();
        return StreamPlayer().Load(fileName);
    });
}

int SOUND_CALL PlayerLoadFromMemory(const void* image, uint32_t size) {
    return CallFromGame(1, [&] {
        playerFade.reset();
        // A loaded player is closed first: a load expects a closed sound.
        StreamPlayer().Close();
        return StreamPlayer().LoadFromMemory(image, size);
    });
}

int SOUND_CALL PlayerClose() {
    return CallFromGame(1, [] {
        playerFade.reset();
        return StreamPlayer().Close();
    });
}

int SOUND_CALL PlayerPlay() { return StreamPlayer().Play(); }
int SOUND_CALL PlayerPause() { return StreamPlayer().Pause(); }
int SOUND_CALL PlayerStop() { return StreamPlayer().Stop(); }
bool SOUND_CALL PlayerIsPlaying() { return StreamPlayer().IsPlaying(); }

int SOUND_CALL PlayerSetVolume(int32_t volume) {
    playerFade.reset();
    return StreamPlayer().SetVolume(volume);
}

int32_t SOUND_CALL PlayerGetVolume() { return StreamPlayer().volume; }
int SOUND_CALL PlayerSetPan(int32_t pan) { return StreamPlayer().SetPan(pan); }
int32_t SOUND_CALL PlayerGetPan() { return StreamPlayer().pan; }
int SOUND_CALL PlayerSetFrequency(uint32_t hz) { return StreamPlayer().SetFrequency(hz); }
uint32_t SOUND_CALL PlayerGetFrequency() { return StreamPlayer().frequency; }

int SOUND_CALL PlayerSetLoop(bool on) {
    StreamPlayer().loop = on;
    return 0;
}

int SOUND_CALL PlayerSetStreaming(bool on) { return StreamPlayer().SetStreaming(on); }
int32_t SOUND_CALL PlayerGetPosition() { return StreamPlayer().GetPosition(); }
uint32_t SOUND_CALL PlayerGetLength() { return StreamPlayer().lengthMs; }
float SOUND_CALL PlayerGetLevel(uint32_t msAhead) { return StreamPlayer().GetLevel(msAhead); }

int SOUND_CALL PlayerFadeVolume(int32_t target, uint32_t durationMs) {
    playerFade.emplace(StreamPlayer().volume, target, durationMs);
    return 0;
}

int SOUND_CALL PlayerUpdateFade() {
    if (!playerFade) return 0;
    StreamPlayer().SetVolume(playerFade->Volume());
    if (playerFade->Done()) playerFade.reset();
    return 0;
}

bool SOUND_CALL PlayerIsFading() { return playerFade.has_value(); }

}  // namespace entry

namespace {

// The one table. The reserved entry is never written: it keeps its null from
// load.
SoundApi soundApi;

}  // namespace

// Writes every entry but the reserved one and returns the table: the same
// values and the same address at every call. The stores are made from the
// header's list of entries, so an entry without its operation here, or with
// an operation of another type, does not build.
extern "C" SoundApi* SOUND_CALL GetSoundApi() {
#define STORE_ENTRY(result, name, parameters) soundApi.name = entry::name;
#define KEEP_RESERVED(position)
    SOUND_API_ENTRIES(STORE_ENTRY, KEEP_RESERVED)
#undef KEEP_RESERVED
#undef STORE_ENTRY
    return &soundApi;
}
