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
    : device_(nullptr),
      buffer8_(nullptr),
      buffer_(nullptr),
      samplesSize_(0),
      format_{},
      deviceCaps_{},
      use3D_(false),
      buffer3D_(nullptr),
      params3D_{} {
    panExtentMin = kDefaultPanExtentMin;
    panExtentMax = kDefaultPanExtentMax;
    params3D_.SetDefaults();
    Reset();
}

SoundBuffer::~SoundBuffer() {
    SoundBuffer::Close();
    StopStreamThread("~SoundBuffer");
}

void* SoundBuffer::Destroy(unsigned int flags) {
    this->~SoundBuffer();
    if (flags & 1) ::operator delete(this);
    return this;
}

int SoundBuffer::Create(SoundCreateInfo* info) {
    if (info == nullptr) return 1;
    device_ = info->device;
    use3D_ = info->use3D != 0;
    deviceCaps_.dwSize = sizeof(DSCAPS);
    // Without a device the sound stays unable to load, rather than crashing here.
    if (device_ != nullptr) device_->GetCaps(&deviceCaps_);
    return 0;
}

bool SoundBuffer::IsReady() const { return device_ != nullptr && buffer8_ != nullptr; }

int SoundBuffer::SetStreaming(bool on) {
    streaming = on;
    return 0;
}

void SoundBuffer::Reset() {
    buffer8_ = nullptr;
    buffer_ = nullptr;
    buffer3D_ = nullptr;
    std::memset(&format_, 0, sizeof format_);
    stream_.notify = nullptr;
    stream_.state.ClearCounters();
    stream_.source = nullptr;
    stream_.bytes = 0;
    stream_.seconds = kStreamSeconds;
    stream_.pollMs = kPollMs;
    halted = false;
    samples_.reset();
    samplesSize_ = 0;
}

void SoundBuffer::ReleaseInterfaces() {
    ReleaseAndClear(buffer3D_);
    ReleaseAndClear(buffer8_);
    ReleaseAndClear(buffer_);
    ReleaseAndClear(stream_.notify);
}

int SoundBuffer::Close() {
    if (device_ == nullptr) return 0;
    if (buffer8_ != nullptr) Stop();
    StopStreamThread("Close");
    // Whatever the sound streamed last, and whether or not the open succeeded.
    stream_.reader.Close();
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
    if (target == nullptr || target == this || target->device_ == nullptr) return 1;
    // Whatever the target still holds would be lost, still playing: let it go.
    target->Close();
    // The buffer interface of this version carries the older one's operations
    // first, so it stands for the original here.
    IDirectSoundBuffer* original = reinterpret_cast<IDirectSoundBuffer*>(buffer8_);
    if (ReportFailure(device_->DuplicateSoundBuffer(original, &target->buffer_),
                      report_site::kDuplicate) != 0) {
        target->buffer_ = nullptr;
        return 1;
    }
    if (ReportFailure(target->buffer_->QueryInterface(IID_IDirectSoundBuffer8,
                                                      reinterpret_cast<void**>(&target->buffer8_)),
                      report_site::kDuplicateQueryBuffer8) != 0) {
        target->buffer8_ = nullptr;
        ReleaseAndClear(target->buffer_);
        return 1;
    }
    ReportFailure(target->buffer8_->SetCurrentPosition(0), report_site::kDuplicateRewind);
    target->lengthMs = target->GetLength();
    if (use3D_) target->Query3DInterface(report_site::kDuplicateQuery3D);
    target->format_ = format_;
    target->samples_ = samples_;
    target->samplesSize_ = samplesSize_;
    return 0;
}
