#pragma once
// The one object that owns everything that lives as long as the library: the
// context that every sound shares (where reports go, how raises reach the
// game, the library-wide settings), the DirectSound device that the game had
// the library open, the sound table with its two pools, the sounds the game
// made for itself, the stream player with its fade, and the entry table. The
// entries (sound_api_win32.cpp) are a thin layer over its operations. The
// DLL's entry point (library_entry_win32.cpp) makes it at load and decides
// what becomes of it at unload and at process exit.
//
// Threading: the game's thread runs every operation; the library takes no
// locks, so calls must not overlap. Stream threads only report, through the
// context.
#include <memory>
#include <optional>
#include <vector>

#include "core/sound_context.h"
#include "core/volume_fade.h"
#include "device/sound_buffer_win32.h"
#include "device/vorbis_sound_win32.h"
#include "table/sound_table.h"

// Opens the device that the library plays on; DirectSoundCreate8 by default.
// Tests put a device of their own in its place.
typedef HRESULT (*DeviceOpener)(IDirectSound8** device);

// Destroys a sound through its slot 0, as the class that made it requires.
struct SoundDestroyer {
    void operator()(SoundBase* sound) const { sound->Destroy(1); }
};
typedef std::unique_ptr<SoundBase, SoundDestroyer> OwnedSound;

class SoundLibrary {
  public:
    // As at load: no device, no pools; the stream player streams and loops.
    SoundLibrary();
    // Closes and destroys every sound, joining their stream threads. The
    // device is not released: see EndStreamThreadsAtUnload.
    ~SoundLibrary();
    SoundLibrary(const SoundLibrary&) = delete;
    SoundLibrary& operator=(const SoundLibrary&) = delete;

    // Opens the device for window at the priority level and attaches the
    // stream player; 0 also when one is open already. Failures of the two
    // DirectSound calls are reported.
    int CreateDevice(HWND window);
    // Closes every sound of the library, the stream player too, detaches them
    // and releases the device.
    int ReleaseDevice();
    IDirectSound8* Device() const { return device_; }

    // Empties the table and builds pools of the given sizes (0 .. kMaxPoolSlots).
    int CreatePools(int32_t sourceCount, int32_t voiceCount);
    // Frees every slot, destroys the pooled sounds and empties the table.
    int ReleasePools();
    // Attaches every pooled sound to the device and loads again the items of
    // preloaded sets that no source holds (after a device was released); 1
    // without a device. May raise as AddSoundSet does.
    int CreateAll(bool use3D);
    // Frees every slot and forgets every set; the pools stay.
    int ClearSoundSets();
    int StopSoundSet(uint32_t key);

    // A sound of the game's own on the device, or null without one: for wave
    // data, or for Ogg Vorbis data.
    SoundBase* CreateSound(bool use3D);
    SoundBase* CreateOggSound(bool use3D);
    // Destroys a sound that CreateSound made; 1 for any other pointer. The
    // game must not destroy such a sound itself.
    int DestroySound(SoundBase* sound);

    // Back to the state at load: the stream player closed, no pools, no
    // device. The game's own sounds are closed and detached but stay the
    // game's until DestroySound.
    int Shutdown();

    // For an unload by FreeLibrary, which runs under the system's loader lock,
    // where no thread can exit: ends the stream thread of every sound of the
    // library at once, without letting it exit (stream/stream_state_win32.h),
    // before the library is destroyed. The device stays open: its own thread
    // cannot end under the loader lock either.
    void EndStreamThreadsAtUnload();

    SoundContext& context() { return context_; }
    SoundTable& table() { return table_; }
    VorbisSound& player() { return player_; }
    // The fade of the stream player's volume under way, if any.
    std::optional<VolumeFade>& playerFade() { return playerFade_; }
    // The table that GetSoundApi fills and hands out.
    SoundApi& entries() { return entries_; }

    // Largest pool: more voices than DirectSound mixes at once are no use.
    static constexpr int32_t kMaxPoolSlots = 4096;

    DeviceOpener openDevice = nullptr;

  private:
    // Detaches sound from any device: it can no more load or play.
    static void Detach(SoundBase& sound);
    // Keeps sound among the game's own and attaches it to the device.
    SoundBase* AdoptGameSound(OwnedSound sound, bool use3D);

    // First, so that it outlives every sound.
    SoundContext context_;
    IDirectSound8* device_ = nullptr;
    SoundTable table_{context_.reports};
    std::vector<SoundSlot> sourcePool_;
    std::vector<SoundSlot> voicePool_;
    std::vector<OwnedSound> pooledSounds_;
    std::vector<OwnedSound> gameSounds_;
    VorbisSound player_{context_};
    std::optional<VolumeFade> playerFade_;
    // Entry 24 is never written: it keeps its null from construction.
    SoundApi entries_{};
};
