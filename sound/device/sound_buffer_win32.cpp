#include "device/sound_buffer_win32.h"

#include <boost/config.hpp>
#include <cstring>

#include "core/failure_report.h"
#include "core/pan_position.h"

#if !defined(BOOST_HAS_THREADS) || defined(BOOST_SP_DISABLE_THREADS)
#error "a sound and its duplicates may let go of the samples on different threads"
#endif

static_assert(sizeof(WAVEFORMATEX) == 18, "the format record of the platform");
static_assert(sizeof(DSCAPS) == 96, "the device capabilities record of the platform");

namespace {
constexpr float kStreamSeconds = 0.5f;
constexpr uint32_t kPollMs = 10;

template <typename Interface>
void ReleaseAndClear(Interface*& pointer) {
    if (pointer != nullptr) {
        pointer->Release();
        pointer = nullptr;
    }
}
}  // namespace

SoundBuffer::SoundBuffer()
    : device(nullptr),
      buffer8(nullptr),
      buffer(nullptr),
      samplesSize(0),
      format{},
      deviceCaps{},
      use3D(false),
      buffer3D(nullptr),
      params3D{},
      notify(nullptr),
      streamSource(nullptr),
      streamBytes(0),
      streamSeconds(kStreamSeconds),
      pollMs(kPollMs),
      streamLock{} {
    panExtentMin = kDefaultPanExtentMin;
    panExtentMax = kDefaultPanExtentMax;
    params3D.SetDefaults();
    InitializeCriticalSection(&streamLock);
    Reset();
}

SoundBuffer::~SoundBuffer() {
    SoundBuffer::Close();
    StopStreamThread("~SoundBuffer");
    DeleteCriticalSection(&streamLock);
}

void* SoundBuffer::Destroy(unsigned int flags) {
    this->~SoundBuffer();
    if (flags & 1) ::operator delete(this);
    return this;
}

int SoundBuffer::Create(SoundCreateInfo* info) {
    if (info == nullptr) return 1;
    device = info->device;
    use3D = info->use3D != 0;
    deviceCaps.dwSize = sizeof(DSCAPS);
    // Without a device the sound stays unable to load, rather than crashing here.
    if (device != nullptr) device->GetCaps(&deviceCaps);
    return 0;
}

bool SoundBuffer::IsReady() const { return device != nullptr && buffer8 != nullptr; }

int SoundBuffer::SetStreaming(bool on) {
    streaming = on;
    return 0;
}

void SoundBuffer::Reset() {
    buffer8 = nullptr;
    buffer = nullptr;
    notify = nullptr;
    buffer3D = nullptr;
    std::memset(&format, 0, sizeof format);
    stream.ClearCounters();
    streamSource = nullptr;
    streamBytes = 0;
    halted = false;
    streamSeconds = kStreamSeconds;
    pollMs = kPollMs;
    samples.reset();
    samplesSize = 0;
}

void SoundBuffer::ReleaseInterfaces() {
    ReleaseAndClear(buffer3D);
    ReleaseAndClear(buffer8);
    ReleaseAndClear(buffer);
    ReleaseAndClear(notify);
}

int SoundBuffer::Close() {
    if (device == nullptr) return 0;
    if (buffer8 != nullptr) Stop();
    StopStreamThread("Close");
    // Whatever the sound streamed last, and whether or not the open succeeded.
    reader.Close();
    ReleaseInterfaces();
    Reset();
    return 0;
}

int SoundBuffer::DuplicateInto(SoundBase* targetSound) {
    if (!IsReady() || streaming) return 1;
    // Every sound of the library is a SoundBuffer.
    SoundBuffer* target = static_cast<SoundBuffer*>(targetSound);
    // A duplicate needs a device of its own sound, and a sound cannot be its
    // own duplicate: closing it first would leave nothing to duplicate.
    if (target == nullptr || target == this || target->device == nullptr) return 1;
    // Whatever the target still holds would be lost, still playing: let it go.
    target->Close();
    // The buffer interface of this version carries the older one's operations
    // first, so it stands for the original here.
    IDirectSoundBuffer* original = reinterpret_cast<IDirectSoundBuffer*>(buffer8);
    if (ReportFailure(device->DuplicateSoundBuffer(original, &target->buffer),
                      report_site::kDuplicate) != 0) {
        target->buffer = nullptr;
        return 1;
    }
    if (ReportFailure(target->buffer->QueryInterface(IID_IDirectSoundBuffer8,
                                                     reinterpret_cast<void**>(&target->buffer8)),
                      report_site::kDuplicateQueryBuffer8) != 0) {
        target->buffer8 = nullptr;
        ReleaseAndClear(target->buffer);
        return 1;
    }
    ReportFailure(target->buffer8->SetCurrentPosition(0), report_site::kDuplicateRewind);
    target->lengthMs = target->GetLength();
    if (use3D) target->Query3DInterface(report_site::kDuplicateQuery3D);
    target->format = format;
    target->samples = samples;
    target->samplesSize = samplesSize;
    return 0;
}
