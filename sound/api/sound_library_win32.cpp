#include "api/sound_library_win32.h"

#include <algorithm>

#include "core/failure_report.h"
#include "core/report_sites.h"
#include "device/vorbis_sound_win32.h"

namespace {

HRESULT OpenDefaultDevice(IDirectSound8** device) {
    return DirectSoundCreate8(nullptr, device, nullptr);
}

}  // namespace

int SoundLibrary::CreateDevice(HWND window) {
    if (device_ != nullptr) return 0;
    IDirectSound8* opened = nullptr;
    const DeviceOpener open = openDevice != nullptr ? openDevice : OpenDefaultDevice;
    if (ReportFailure(open(&opened), report_site::kOpenDevice) != 0) return 1;
    if (ReportFailure(opened->SetCooperativeLevel(window, DSSCL_PRIORITY),
                      report_site::kCooperativeLevel) != 0) {
        opened->Release();
        return 1;
    }
    device_ = opened;
    return 0;
}

void SoundLibrary::Detach(SoundBase& sound) {
    sound.Close();
    SoundCreateInfo none = {nullptr, 0};
    sound.Create(&none);
}

int SoundLibrary::ReleaseDevice() {
    if (device_ == nullptr) return 0;
    table.ReleaseAllSlots();
    for (OwnedSound& sound : pooledSounds_) Detach(*sound);
    for (OwnedSound& sound : gameSounds_) Detach(*sound);
    device_->Release();
    device_ = nullptr;
    return 0;
}

int SoundLibrary::CreatePools(int32_t sourceCount, int32_t voiceCount) {
    if (sourceCount < 0 || voiceCount < 0 || sourceCount > kMaxPoolSlots ||
        voiceCount > kMaxPoolSlots) {
        return 1;
    }
    ReleasePools();
    sourcePool_.assign(sourceCount, SoundSlot{});
    voicePool_.assign(voiceCount, SoundSlot{});
    for (std::vector<SoundSlot>* pool : {&sourcePool_, &voicePool_}) {
        for (SoundSlot& slot : *pool) {
            InitSlot(slot);
            pooledSounds_.emplace_back(new SoundBuffer);
            slot.sound = pooledSounds_.back().get();
        }
    }
    table.sourceSlots = sourcePool_.data();
    table.voiceSlots = voicePool_.data();
    table.sourceCount = sourceCount;
    table.voiceCount = voiceCount;
    table.slotStride = sizeof(SoundSlot);
    return 0;
}

int SoundLibrary::ReleasePools() {
    table.ReleaseAllSlots();
    table.Clear();
    pooledSounds_.clear();
    sourcePool_.clear();
    voicePool_.clear();
    return 0;
}

int SoundLibrary::CreateAll(bool use3D) {
    if (device_ == nullptr) return 1;
    SoundCreateInfo info = {device_, static_cast<uint8_t>(use3D)};
    table.CreateAll(&info);
    // The sets registered on a device released since keep their entries:
    // the preloaded ones load again, as the game registered them.
    return table.ReloadPreloadedSets();
}

int SoundLibrary::ClearSoundSets() {
    table.ReleaseAllSlots();
    std::fill(std::begin(table.entries), std::end(table.entries), SoundSetEntry{});
    return 0;
}

int SoundLibrary::StopSoundSet(uint32_t key) {
    for (int32_t j = 0; j < table.voiceCount; ++j) {
        SoundSlot& voice = *table.VoiceSlot(j);
        if (voice.inUse && voice.key == key) voice.sound->Stop();
    }
    return 0;
}

SoundBase* SoundLibrary::AdoptGameSound(OwnedSound sound, bool use3D) {
    SoundCreateInfo info = {device_, static_cast<uint8_t>(use3D)};
    sound->Create(&info);
    gameSounds_.push_back(std::move(sound));
    return gameSounds_.back().get();
}

SoundBase* SoundLibrary::CreateSound(bool use3D) {
    if (device_ == nullptr) return nullptr;
    return AdoptGameSound(OwnedSound(new SoundBuffer), use3D);
}

SoundBase* SoundLibrary::CreateOggSound(bool use3D) {
    if (device_ == nullptr) return nullptr;
    return AdoptGameSound(OwnedSound(new VorbisSound), use3D);
}

int SoundLibrary::DestroySound(SoundBase* sound) {
    const auto found = std::find_if(gameSounds_.begin(), gameSounds_.end(),
                                    [&](const OwnedSound& owned) { return owned.get() == sound; });
    if (found == gameSounds_.end()) return 1;
    gameSounds_.erase(found);
    return 0;
}

int SoundLibrary::Shutdown() {
    ReleasePools();
    // The game's own sounds are the game's to destroy: closed and detached,
    // they stay until DestroySound.
    ReleaseDevice();
    return 0;
}

void SoundLibrary::EndStreamThreadsAtUnload() {
    for (std::vector<OwnedSound>* sounds : {&pooledSounds_, &gameSounds_}) {
        for (OwnedSound& sound : *sounds) {
            // Every sound of the library is a SoundBuffer.
            static_cast<SoundBuffer&>(*sound).StopStreamThread("unload", ThreadEnd::kAtUnload);
        }
    }
}

namespace {

// Destroyed from the library's exit list, under the system's loader lock,
// where a stream thread cannot exit: the streams of the sounds are ended at
// once, as the stream player's is, before the sounds close as usual.
struct StaticSoundLibrary {
    ~StaticSoundLibrary() { library.EndStreamThreadsAtUnload(); }
    SoundLibrary library;
};

}  // namespace

SoundLibrary& TheSoundLibrary() {
    static StaticSoundLibrary instance;
    return instance.library;
}
