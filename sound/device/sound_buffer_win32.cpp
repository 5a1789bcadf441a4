/*
 * SoundBuffer's entry points for the game. Each one checks that the sound is ready, opens a
 * SoundOperation on life_ so that reports running the game's code cannot free the sound under it,
 * and hands the work to playback_, stream_ or loaded_. A load closes what the sound held through
 * CloseForLoad, makes a whole or streaming buffer, records lengthMs and attaches the 3-D
 * interface. Close and Destroy go through life_. life_ counts closes so that running operations
 * see Interrupted(), and it calls DestroyNow once the last operation returns.
 */
#include "device/sound_buffer_win32.h"

#include <memory>

#include "core/buffer_flags.h"
#include "core/pan_position.h"
#include "device/game_boundary_win32.h"
#include "device/whole_buffer_win32.h"

static_assert(sizeof(DSCAPS) == 96, "the device capabilities record of the platform");

SoundBuffer::SoundBuffer(SoundContext& context)
    : context_(context),
      life_(*this, DestroyNow),
      playback_(*this, loaded_, context),
      stream_(*this, loaded_, context.reports) {
    // The extent sits in the shared context, so building any sound resets it for every sound of
    // that context.
    context_.panExtentMin = kDefaultPanExtentMin;
    context_.panExtentMax = kDefaultPanExtentMax;
}

SoundBuffer::~SoundBuffer() {
    SoundBuffer::Close();
    // Close returns early without a device, or when its own end of the thread is already under
    // way, so the thread is ended here again.
    StopStreamThread("~SoundBuffer");
}

void* SoundBuffer::Destroy(unsigned int flags) {
    // Returns this even when the destruction waits for a running operation to end.
    life_.Destroy(context_.reports, flags);
    return this;
}

void SoundBuffer::DestroyNow(SoundBase& sound, unsigned int flags) {
    SoundBuffer* self = static_cast<SoundBuffer*>(&sound);
    // Only bit 0 of flags frees the memory; otherwise the object is destructed in place.
    self->~SoundBuffer();
    if (flags & 1) ::operator delete(self);
}

int SoundBuffer::Create(SoundCreateInfo* info) {
    if (info == nullptr) return 1;
    device_ = info->device;
    playback_.SetUse3D(info->use3D != 0);
    // GetCaps requires dwSize; its result is not checked, and Create returns 0 once info is
    // present.
    deviceCaps_.dwSize = sizeof(DSCAPS);
    // Without a device the sound stays unable to load, rather than crashing here.
    if (device_ != nullptr) device_->GetCaps(&deviceCaps_);
    return 0;
}

bool SoundBuffer::IsReady() const { return device_ != nullptr && loaded_.buffer8() != nullptr; }

int SoundBuffer::SetStreaming(bool on) {
    // Only stored: LoadFile and BufferFlags read it at the next load.
    streaming = on;
    return 0;
}

void SoundBuffer::BufferFlags(DWORD* flags) const {
    *flags = BufferFlagsFor(context_.globalFocus, playback_.use3D(), streaming);
}

uint32_t SoundBuffer::GetLength() const { return IsReady() ? loaded_.LengthMs() : 0; }

int SoundBuffer::Close() {
    if (device_ == nullptr) return 0;
    // This operation keeps a destroy asked for during Stop's reports waiting until Close returns.
    SoundOperation op(life_, context_.reports);
    if (loaded_.buffer8() != nullptr) {
        Stop();
        // Closed meanwhile by the game's code that a report of Stop ran.
        if (op.Interrupted()) return 0;
    }
    // An end of the thread under way further down this thread's calls lets go
    // of the rest when it is over.
    if (!stream_.StopThread("Close") || op.Interrupted()) return 0;
    // Closed() comes last: it bumps the close count, which makes Interrupted() true for every
    // operation begun before it.
    loaded_.Release();
    stream_.Release();
    halted = false;
    life_.Closed();
    return 0;
}

bool SoundBuffer::CloseForLoad(SoundOperation& op) {
    if (loaded_.buffer8() != nullptr || loaded_.buffer() != nullptr) Close();
    // Restart follows the load's own Close, so only a close by the game's code counts as an
    // interruption. A nested Close that deferred its release leaves buffers behind and fails the
    // load.
    op.Restart();
    return device_ != nullptr && !life_.DestroyAsked() && loaded_.buffer() == nullptr &&
           loaded_.buffer8() == nullptr;
}

int SoundBuffer::Attach3D(SoundOperation& op, const ReportSite& site) {
    if (playback_.use3D()) playback_.Attach3D(op, site);
    // Only a close meanwhile makes this 1; what Attach3D itself returns is not looked at.
    return op.Interrupted() ? 1 : 0;
}

int SoundBuffer::LoadWhole(SoundOperation& op, const WAVEFORMATEX& bufferFormat,
                           boost::shared_array<uint8_t> pcm, uint32_t bytes,
                           const WholeLoadSites& sites) {
    if (!CloseForLoad(op)) return 1;
    DWORD flags = 0;
    BufferFlags(&flags);
    if (CreateWholeBuffer(op, loaded_, device_, flags, bufferFormat, std::move(pcm), bytes,
                          sites) != 0) {
        return 1;
    }
    lengthMs = GetLength();
    return Attach3D(op, sites.query3D);
}

int SoundBuffer::OpenStream(SoundOperation& op, const WAVEFORMATEX& bufferFormat, PcmSource* source,
                            const StreamOpenSites& sites) {
    DWORD flags = 0;
    BufferFlags(&flags);
    // Unlike LoadWhole, this does not close what the sound holds; LoadFile's stream path calls
    // CloseForLoad before opening.
    if (stream_.Open(op, device_, flags, bufferFormat, source, sites) != 0) return 1;
    return Attach3D(op, sites.query3D);
}

int SoundBuffer::Load(const char* fileName) {
    return CallFromGame(context_, 1, [&] {
        // The operation lives inside the lambda, so it ends within CallFromGame's boundary.
        SoundOperation op(life_, context_.reports);
        return LoadFile(op, fileName);
    });
}

int SoundBuffer::LoadFromMemory(const void* image, uint32_t size) {
    return CallFromGame(context_, 1, [&] {
        SoundOperation op(life_, context_.reports);
        return LoadImage(op, static_cast<const uint8_t*>(image), size);
    });
}

int SoundBuffer::LoadFile(SoundOperation& op, const char* fileName) {
    if (device_ == nullptr || fileName == nullptr) return 1;
    // A file that is not streamed is read whole and loaded like a memory image, sharing one parse.
    if (!streaming) {
        std::unique_ptr<uint8_t[]> bytes;
        uint32_t size = 0;
        if (!ReadWholeFile(fileName, &bytes, &size)) return 1;
        return LoadImage(op, bytes.get(), size);
    }
    if (!CloseForLoad(op)) return 1;
    DWORD flags = 0;
    BufferFlags(&flags);
    int result = stream_.OpenWave(op, device_, flags, fileName);
    if (result == 0) result = Attach3D(op, report_site::kWaveStreamOpen.query3D);
    // The length of the stream buffer, not of the file.
    lengthMs = GetLength();
    return result;
}

int SoundBuffer::LoadImage(SoundOperation& op, const uint8_t* image, uint32_t size) {
    if (device_ == nullptr || image == nullptr) return 1;
    WaveSamples wave;
    if (ReadWaveImage(op, image, size, &wave) != 0) return 1;
    return LoadWhole(op, *reinterpret_cast<const WAVEFORMATEX*>(wave.format.bytes),
                     std::move(wave.pcm), wave.bytes, report_site::kWaveLoad);
}

int SoundBuffer::Play() {
    halted = false;
    if (!IsReady()) return 1;
    SoundOperation op(life_, context_.reports);
    return playback_.Play(op);
}

int SoundBuffer::PlayAt(float x, float y, float z) {
    if (!IsReady()) {
        // Without a buffer the position is kept for a later play, and Play returns 1.
        playback_.KeepPosition(x, y, z);
        return Play();
    }
    SoundOperation op(life_, context_.reports);
    return playback_.PlayAt(op, x, y, z);
}

int SoundBuffer::Pause() {
    if (!IsReady()) return 1;
    SoundOperation op(life_, context_.reports);
    return playback_.Pause(op);
}

int SoundBuffer::Stop() {
    if (!IsReady()) return 1;
    SoundOperation op(life_, context_.reports);
    if (playback_.Stop(op) != 0) return 1;
    // A stream's thread is asked to stop only after the buffer itself stopped.
    if (streaming) stream_.RequestStop();
    return 0;
}

bool SoundBuffer::IsPlaying() {
    playing = false;
    if (!IsReady()) return false;
    SoundOperation op(life_, context_.reports);
    return playback_.IsPlaying(op);
}

int SoundBuffer::SetVolume(int32_t newVolume) {
    // Kept even when the sound is not ready, unlike pan and frequency here.
    volume = newVolume;
    if (!IsReady()) return 1;
    SoundOperation op(life_, context_.reports);
    return playback_.SetVolume(op, newVolume);
}

int SoundBuffer::SetPan(int32_t newPan) {
    if (!IsReady()) return 1;
    SoundOperation op(life_, context_.reports);
    return playback_.SetPan(op, newPan);
}

int SoundBuffer::SetFrequency(uint32_t newFrequency) {
    if (!IsReady()) return 1;
    SoundOperation op(life_, context_.reports);
    return playback_.SetFrequency(op, newFrequency);
}

int32_t SoundBuffer::GetPosition() {
    if (!IsReady()) return 0;
    SoundOperation op(life_, context_.reports);
    return playback_.GetPosition(op, stream_.state().streamPosition);
}

float SoundBuffer::GetLevel(uint32_t msAhead) {
    if (!IsReady()) return 0.0f;
    SoundOperation op(life_, context_.reports);
    return playback_.GetLevel(op, msAhead);
}

int SoundBuffer::Set3DParameters(const DS3DBUFFER* record) {
    if (record == nullptr) return 1;
    // Runs without a ready check or an operation.
    playback_.Set3DParameters(*record);
    return 0;
}

int SoundBuffer::DuplicateInto(SoundBase* targetSound) {
    if (!IsReady() || streaming) return 1;
    // Every sound of the library is a SoundBuffer.
    SoundBuffer* target = static_cast<SoundBuffer*>(targetSound);
    // A duplicate needs a device of its own sound, and a sound cannot be its
    // own duplicate: closing it first would leave nothing to duplicate.
    if (target == nullptr || target == this || target->device_ == nullptr) return 1;
    SoundOperation op(life_, context_.reports);
    // Each sound gets its own operation: the target's Close may report, and the game's code may
    // close either sound meanwhile.
    SoundOperation targetOp(target->life_, target->context_.reports);
    // Whatever the target still holds would be lost, still playing: let it go.
    if (!target->CloseForLoad(targetOp) || op.Interrupted()) return 1;
    if (target->loaded_.DuplicateOf(targetOp, device_, loaded_) != 0) return 1;
    target->lengthMs = target->GetLength();
    // Whether the copy gets a 3-D interface follows this sound's use3D, not the target's.
    if (!playback_.use3D()) return 0;
    target->playback_.Attach3D(targetOp, report_site::kDuplicateQuery3D);
    return targetOp.Interrupted() ? 1 : 0;
}

int SoundBuffer::StartStreamThread() {
    SoundOperation op(life_, context_.reports);
    return stream_.StartThread(op);
}

bool SoundBuffer::IsStreamThreadAlive() { return stream_.IsThreadAlive(); }

void SoundBuffer::StopStreamThread(const char* label, ThreadEnd end) {
    stream_.StopThread(label, end);
}
