/*
 * Implements SoundLibrary's operations over the device, the two slot pools, the game's own sounds
 * and the stream player. CreateDevice opens the device and attaches the player, CreatePools builds
 * the pooled sounds, and CreateAll attaches them. Shutdown undoes this by releasing the pools and
 * then the device. Every sound is made with the shared context_, so all reports take one path.
 * Sounds leave the library's vectors before they are destroyed, because a destroy may report into
 * game code that calls back in.
 */
#include "api/sound_library_win32.h"

#include <algorithm>

#include "core/report_sites.h"

namespace {

HRESULT OpenDefaultDevice(IDirectSound8** device) {
    return DirectSoundCreate8(nullptr, device, nullptr);
}

}  // namespace

SoundLibrary::SoundLibrary() {
    player_.streaming = true;
    player_.loop = true;
}

SoundLibrary::~SoundLibrary() = default;

int SoundLibrary::CreateDevice(HWND window) {
    // A second open is a no-op that returns success, so the device and the player are not
    // replaced.
    if (device_ != nullptr) return 0;
    IDirectSound8* opened = nullptr;
    const DeviceOpener open = openDevice != nullptr ? openDevice : OpenDefaultDevice;
    FailureReports& reports = context_.reports;
    const HRESULT created = open(&opened);
    // Only an exact zero counts as success here.
    if (created != 0) {
        reports.ReportFailure(created, report_site::kOpenDevice);
        return 1;
    }
    const HRESULT level = opened->SetCooperativeLevel(window, DSSCL_PRIORITY);
    if (level != 0) {
        // The half-opened device is released, so device_ stays null and a later CreateDevice
        // starts afresh.
        opened->Release();
        reports.ReportFailure(level, report_site::kCooperativeLevel);
        return 1;
    }
    device_ = opened;
    // The player is attached without 3D.
    SoundCreateInfo info = {device_, 0};
    return player_.Create(&info);
}

void SoundLibrary::Detach(SoundBase& sound) {
    sound.Close();
    SoundCreateInfo none = {nullptr, 0};
    sound.Create(&none);
}

int SoundLibrary::ReleaseDevice() {
    playerFade_.reset();
    // The player is detached even when no device is open, before the early return.
    Detach(player_);
    if (device_ == nullptr) return 0;
    // Slots are freed before the sounds they point to are detached.
    table_.ReleaseAllSlots();
    for (OwnedSound& sound : pooledSounds_) Detach(*sound);
    for (OwnedSound& sound : gameSounds_) Detach(*sound);
    device_->Release();
    device_ = nullptr;
    return 0;
}

int SoundLibrary::CreatePools(int32_t sourceCount, int32_t voiceCount) {
    // Bad counts are rejected before the old pools are touched, so those pools stay intact.
    if (sourceCount < 0 || voiceCount < 0 || sourceCount > kMaxPoolSlots ||
        voiceCount > kMaxPoolSlots) {
        return 1;
    }
    ReleasePools();
    sourcePool_.assign(sourceCount, SoundSlot{});
    voicePool_.assign(voiceCount, SoundSlot{});
    // Source slots get their sounds first, so sources come first in pooledSounds_.
    for (std::vector<SoundSlot>* pool : {&sourcePool_, &voicePool_}) {
        for (SoundSlot& slot : *pool) {
            InitSlot(slot);
            pooledSounds_.emplace_back(new SoundBuffer(context_));
            slot.sound = pooledSounds_.back().get();
        }
    }
    // The table reaches the slots through raw pointers and a byte stride, which stay valid until
    // ReleasePools moves the vectors away.
    table_.sourceSlots = sourcePool_.data();
    table_.voiceSlots = voicePool_.data();
    table_.sourceCount = sourceCount;
    table_.voiceCount = voiceCount;
    table_.slotStride = sizeof(SoundSlot);
    return 0;
}

int SoundLibrary::ReleasePools() {
    table_.ReleaseAllSlots();
    table_.Clear();
    // Out of the library's hands before they go: destroying a sound may
    // report, and the game's code that a report runs may call the library.
    std::vector<OwnedSound> sounds = std::move(pooledSounds_);
    std::vector<SoundSlot> sources = std::move(sourcePool_);
    std::vector<SoundSlot> voices = std::move(voicePool_);
    // clear leaves the members empty whatever state the move left them in.
    pooledSounds_.clear();
    sourcePool_.clear();
    voicePool_.clear();
    // The moved sounds and slots are destroyed here, on return, when the library's members are
    // already empty.
    return 0;
}

int SoundLibrary::CreateAll(bool use3D) {
    if (device_ == nullptr) return 1;
    SoundCreateInfo info = {device_, static_cast<uint8_t>(use3D)};
    table_.CreateAll(&info);
    // The sets registered on a device released since keep their entries:
    // the preloaded ones load again, as the game registered them.
    return table_.ReloadPreloadedSets();
}

int SoundLibrary::ClearSoundSets() {
    table_.ReleaseAllSlots();
    std::fill(std::begin(table_.entries), std::end(table_.entries), SoundSetEntry{});
    return 0;
}

int SoundLibrary::StopSoundSet(uint32_t key) {
    // Only voice slots are stopped.
    for (int32_t j = 0; j < table_.voiceCount; ++j) {
        SoundSlot& voice = *table_.VoiceSlot(j);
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
    // The new sound shares context_, so its reports follow the library's path.
    return AdoptGameSound(OwnedSound(new SoundBuffer(context_)), use3D);
}

SoundBase* SoundLibrary::CreateOggSound(bool use3D) {
    if (device_ == nullptr) return nullptr;
    return AdoptGameSound(OwnedSound(new VorbisSound(context_)), use3D);
}

int SoundLibrary::DestroySound(SoundBase* sound) {
    const auto found = std::find_if(gameSounds_.begin(), gameSounds_.end(),
                                    [&](const OwnedSound& owned) { return owned.get() == sound; });
    if (found == gameSounds_.end()) return 1;
    // Out of the list first: the destroy's reports may run the game's code,
    // which may destroy sounds too.
    OwnedSound destroyed = std::move(*found);
    gameSounds_.erase(found);
    // destroyed goes out of scope here, calling Destroy(1) only after the erase.
    return 0;
}

int SoundLibrary::Shutdown() {
    // The pools go first, so their slots are freed while the device is still open.
    ReleasePools();
    // The game's own sounds are the game's to destroy: closed and detached,
    // they stay until DestroySound.
    ReleaseDevice();
    return 0;
}

void SoundLibrary::EndStreamThreadsAtUnload() {
    // The player is in neither vector, so its thread is ended separately.
    player_.StopStreamThread("unload", ThreadEnd::kAtUnload);
    for (std::vector<OwnedSound>* sounds : {&pooledSounds_, &gameSounds_}) {
        for (OwnedSound& sound : *sounds) {
            // Every sound of the library is a SoundBuffer.
            static_cast<SoundBuffer&>(*sound).StopStreamThread("unload", ThreadEnd::kAtUnload);
        }
    }
}
