// The library's entry table and its one exported function, GetSoundApi.
//
// Every entry is a call of the game into the library, so each that can raise
// or load runs through CallFromGame: a SoundException reaches the game as its
// compiler's own exception (or as the failure value, as the game chose), and
// nothing else that is thrown inside ever leaves the library.
#include "api/sound_api_win32.h"

#include <cstddef>
#include <utility>

#include "device/game_boundary_win32.h"

namespace {

// The one pointer by which the entries, which take no argument that says
// whose they are, find the library.
SoundLibrary* theLibrary = nullptr;

SoundLibrary& Library() { return *theLibrary; }
SoundContext& Context() { return theLibrary->context(); }
SoundTable& Table() { return theLibrary->table(); }
VorbisSound& Player() { return theLibrary->player(); }
std::optional<VolumeFade>& PlayerFade() { return theLibrary->playerFade(); }

// Runs operation as the game's call into the library (device/game_boundary_win32.h).
template <typename Result, typename Operation>
Result Call(Result failure, Operation&& operation) {
    return CallFromGame(Context(), failure, std::forward<Operation>(operation));
}

}  // namespace

void AttachEntries(SoundLibrary* library) { theLibrary = library; }

// The operations behind the entries, each named as its entry.
namespace entry {

// --- The library ---

uint32_t SOUND_CALL GetVersion() { return SOUND_LIBRARY_VERSION; }

int SOUND_CALL Shutdown() {
    return Call(1, [] { return Library().Shutdown(); });
}

SoundReportCallback SOUND_CALL SetReportCallback(SoundReportCallback callback) {
    return Context().reports.SetReportCallback(callback);
}

const char* SOUND_CALL GetLastFailureText() { return LastFailureText(); }

int32_t SOUND_CALL SetFailureMode(int32_t mode) {
    if (mode != kSoundFailuresRaise && mode != kSoundFailuresReturn) {
        return Context().failureMode.load();
    }
    return Context().failureMode.exchange(mode);
}

// --- The device ---

int SOUND_CALL CreateDevice(void* window) {
    return Call(1, [&] { return Library().CreateDevice(static_cast<HWND>(window)); });
}

int SOUND_CALL ReleaseDevice() {
    return Call(1, [] { return Library().ReleaseDevice(); });
}

IDirectSound8* SOUND_CALL GetDevice() { return Library().Device(); }

int SOUND_CALL SetGlobalFocus(bool on) {
    Context().globalFocus = on;
    return 0;
}

int SOUND_CALL SetPanExtent(float minimum, float maximum) {
    // An empty or reversed extent would divide by zero or swap the speakers.
    if (!(minimum < maximum)) return 1;
    Context().panExtentMin = minimum;
    Context().panExtentMax = maximum;
    return 0;
}

// --- The sound table ---

int SOUND_CALL CreatePools(int32_t sourceCount, int32_t voiceCount) {
    return Call(1, [&] { return Library().CreatePools(sourceCount, voiceCount); });
}

int SOUND_CALL ReleasePools() {
    return Call(1, [] { return Library().ReleasePools(); });
}

int SOUND_CALL CreateAll(bool use3D) {
    return Call(1, [&] { return Library().CreateAll(use3D); });
}

int SOUND_CALL AddSoundSet(const char* name, uint32_t key, const uint8_t* abortFlag, bool preload) {
    return Call(1, [&] {
        if (name == nullptr) return 1;
        return Table().AddSoundSet(name, key, abortFlag, preload);
    });
}

int SOUND_CALL ReleaseSoundSet(uint32_t key) {
    return Call(1, [&] { return Table().ReleaseSoundSet(key); });
}

int SOUND_CALL ReleaseAllSlots() {
    return Call(1, [] { return Table().ReleaseAllSlots(); });
}

int SOUND_CALL ClearSoundSets() {
    return Call(1, [] { return Library().ClearSoundSets(); });
}

int SOUND_CALL StopAllVoices() {
    return Call(1, [] {
        Table().StopAllVoices();
        return 0;
    });
}

int SOUND_CALL StopSoundSet(uint32_t key) {
    return Call(1, [&] { return Library().StopSoundSet(key); });
}

int SOUND_CALL SetAutoPlay(bool on) {
    return Call(1, [&] { return Table().SetAutoPlay(on); });
}

int32_t SOUND_CALL FindSoundSet(uint32_t key) { return Table().FindEntry(key); }

bool SOUND_CALL IsPreloaded(uint32_t key) { return Table().IsPreloaded(key); }

bool SOUND_CALL IsItemLoaded(uint32_t key, int32_t item) {
    return Table().FindSource(key, item) != nullptr;
}

int32_t SOUND_CALL CountSoundSetItems(const char* name) {
    return Call(0, [&] { return name == nullptr ? 0 : ItemCount(name); });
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
    return Call<SoundBase*>(nullptr, [&] { return Library().CreateSound(use3D); });
}

SoundBase* SOUND_CALL CreateOggSound(bool use3D) {
    return Call<SoundBase*>(nullptr, [&] { return Library().CreateOggSound(use3D); });
}

int SOUND_CALL DestroySound(SoundBase* sound) {
    return Call(1, [&] { return Library().DestroySound(sound); });
}

SoundBase* SOUND_CALL GetPlayer() { return &Player(); }

SoundSlot* SOUND_CALL AcquireVoice(uint32_t key, int32_t item, VoiceHandle* owner) {
    return Call<SoundSlot*>(nullptr, [&] { return Table().AcquireVoice(key, item, owner); });
}

// --- The stream player ---

int SOUND_CALL PlayerLoad(const char* fileName) {
    return Call(1, [&] {
        PlayerFade().reset();
        return Player().OpenVorbis(fileName);
    });
}

int SOUND_CALL PlayerLoadFromMemory(const void* image, uint32_t size) {
    return Call(1, [&] {
        PlayerFade().reset();
        return Player().OpenImage(image, size);
    });
}

int SOUND_CALL PlayerClose() {
    return Call(1, [] {
        PlayerFade().reset();
        return Player().Close();
    });
}

int SOUND_CALL PlayerPlay() { return Player().Play(); }
int SOUND_CALL PlayerPause() { return Player().Pause(); }
int SOUND_CALL PlayerStop() { return Player().Stop(); }
bool SOUND_CALL PlayerIsPlaying() { return Player().IsPlaying(); }

int SOUND_CALL PlayerSetVolume(int32_t volume) {
    PlayerFade().reset();
    return Player().SetVolume(volume);
}

int32_t SOUND_CALL PlayerGetVolume() { return Player().volume; }
int SOUND_CALL PlayerSetPan(int32_t pan) { return Player().SetPan(pan); }
int32_t SOUND_CALL PlayerGetPan() { return Player().pan; }
int SOUND_CALL PlayerSetFrequency(uint32_t hz) { return Player().SetFrequency(hz); }
uint32_t SOUND_CALL PlayerGetFrequency() { return Player().frequency; }

int SOUND_CALL PlayerSetLoop(bool on) {
    Player().loop = on;
    return 0;
}

int SOUND_CALL PlayerSetStreaming(bool on) { return Player().SetStreaming(on); }
int32_t SOUND_CALL PlayerGetPosition() { return Player().GetPosition(); }
uint32_t SOUND_CALL PlayerGetLength() { return Player().lengthMs; }
float SOUND_CALL PlayerGetLevel(uint32_t msAhead) { return Player().GetLevel(msAhead); }

int SOUND_CALL PlayerFadeVolume(int32_t target, uint32_t durationMs) {
    PlayerFade().emplace(Player().volume, target, durationMs);
    return 0;
}

int SOUND_CALL PlayerUpdateFade() {
    std::optional<VolumeFade>& fade = PlayerFade();
    if (!fade) return 0;
    const int32_t volume = fade->Volume();
    const bool done = fade->Done();
    // Its report may run the game's code, which may end the fade.
    if (done) fade.reset();
    Player().SetVolume(volume);
    return 0;
}

bool SOUND_CALL PlayerIsFading() { return PlayerFade().has_value(); }

}  // namespace entry

// Writes every entry of the library's one table but the reserved one and
// returns the table: the same values and the same address at every call. The
// stores are made from the header's list of entries, so an entry without its
// operation here, or with an operation of another type, does not build.
extern "C" SoundApi* SOUND_CALL GetSoundApi() {
    SoundApi& table = Library().entries();
#define STORE_ENTRY(result, name, parameters) table.name = entry::name;
#define KEEP_RESERVED(position)
    SOUND_API_ENTRIES(STORE_ENTRY, KEEP_RESERVED)
#undef KEEP_RESERVED
#undef STORE_ENTRY
    return &table;
}
