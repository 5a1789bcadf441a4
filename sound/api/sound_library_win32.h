#pragma once
// The objects that live as long as the library: the DirectSound device that
// the game has the library open, the sound table with its two pools, the
// sounds the game made for itself, and the stream player. The entry table
// (sound_api_win32.cpp) is a thin layer over these operations.
//
// Threading: the game's thread runs every operation; the library takes no
// locks, so calls must not overlap.
#include <memory>
#include <vector>

#include "device/sound_buffer_win32.h"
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
    SoundLibrary() = default;
    ~SoundLibrary() = default;
    SoundLibrary(const SoundLibrary&) = delete;
    SoundLibrary& operator=(const SoundLibrary&) = delete;

    // Opens the device for window at the priority level; 0 also when one is
    // open already. Failures of the two DirectSound calls are reported.
    int CreateDevice(HWND window);
    // Closes every sound of the library, detaches them and releases the device.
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

    // Ends the stream thread of every sound of the library where it waits,
    // without letting it exit: for the unload, under the system's loader lock
    // (stream/stream_state_win32.h).
    void EndStreamThreadsAtUnload();

    // Back to the state at load: no pools, no device. The game's own sounds
    // are closed and detached but stay the game's until DestroySound.
    int Shutdown();

    SoundTable table;
    DeviceOpener openDevice = nullptr;

    // Largest pool: more voices than DirectSound mixes at once are no use.
    static constexpr int32_t kMaxPoolSlots = 4096;

  private:
    // Detaches sound from any device: it can no more load or play.
    static void Detach(SoundBase& sound);
    // Keeps sound among the game's own and attaches it to the device.
    SoundBase* AdoptGameSound(OwnedSound sound, bool use3D);

    IDirectSound8* device_ = nullptr;
    std::vector<SoundSlot> sourcePool_;
    std::vector<SoundSlot> voicePool_;
    std::vector<OwnedSound> pooledSounds_;
    std::vector<OwnedSound> gameSounds_;
};

// The library's one instance.
SoundLibrary& TheSoundLibrary();
