/*
 * Fills and empties what a loaded sound holds. Describe keeps the format and builds a buffer
 * description. Create makes the buffer and then gets its newer interface through QueryBuffer8.
 * CopyIn fills the buffer through a Lock and Unlock pair. DuplicateOf instead borrows another
 * sound's buffer memory and shares its sample array, so the bytes stay alive until the last holder
 * lets go. Query3D adds the 3-D interface, and Release gives up everything in the reverse order of
 * getting it. Each result goes through the operation's Report, and callers look at Interrupted
 * afterwards.
 */
#include "device/loaded_buffer_win32.h"

#include <boost/config.hpp>
#include <algorithm>
#include <cstring>

#include "core/sound_timing.h"

#if !defined(BOOST_HAS_THREADS) || defined(BOOST_SP_DISABLE_THREADS)
#error "a sound and its duplicates may let go of the samples on different threads"
#endif

// SetFormat and Release copy and clear exactly sizeof format_ bytes, which the header describes as
// the first 18 of the record; this keeps those two statements equal.
static_assert(sizeof(WAVEFORMATEX) == 18, "the format record of the platform");

namespace {

// Releases one reference and then nulls the pointer, so a second call on the same holder does
// nothing.
template <typename Interface>
void ReleaseAndClear(Interface*& pointer) {
    if (pointer != nullptr) {
        pointer->Release();
        pointer = nullptr;
    }
}

}  // namespace

int LoadedBuffer::Create(SoundOperation& op, IDirectSound8* device, const DSBUFFERDESC& desc,
                         const ReportSite& createSite, const ReportSite& queryBuffer8Site) {
    const HRESULT created = device->CreateSoundBuffer(&desc, &buffer_, nullptr);
    // Any nonzero result counts as failure here, including success codes other than zero.
    if (created != 0) {
        // Nulled before the report, so Release finds no handle to let go of after a failed create.
        buffer_ = nullptr;
        op.Report(created, createSite);
        return 1;
    }
    return QueryBuffer8(op, queryBuffer8Site);
}

int LoadedBuffer::DuplicateOf(SoundOperation& op, IDirectSound8* device,
                              const LoadedBuffer& original) {
    // The buffer interface of this version carries the older one's operations
    // first, so it stands for the original here.
    IDirectSoundBuffer* source = reinterpret_cast<IDirectSoundBuffer*>(original.buffer8_);
    const HRESULT duplicated = device->DuplicateSoundBuffer(source, &buffer_);
    if (duplicated != 0) {
        buffer_ = nullptr;
        op.Report(duplicated, report_site::kDuplicate);
        return 1;
    }
    // If the query fails, QueryBuffer8 has already released the duplicate, so nothing of it is
    // held.
    if (QueryBuffer8(op, report_site::kDuplicateQueryBuffer8) != 0) return 1;
    format_ = original.format_;
    // The samples are shared, not copied: both holders reference the same array, and it lives
    // until both have released.
    samples_ = original.samples_;
    samplesSize_ = original.samplesSize_;
    op.Report(buffer8_->SetCurrentPosition(0), report_site::kDuplicateRewind);
    // The rewind's failure ends the duplicate only when the report's game code closed the sound.
    return op.Interrupted() ? 1 : 0;
}

// Leaves buffer_ and buffer8_ either both held or both null.
int LoadedBuffer::QueryBuffer8(SoundOperation& op, const ReportSite& site) {
    const HRESULT queried =
        buffer_->QueryInterface(IID_IDirectSoundBuffer8, reinterpret_cast<void**>(&buffer8_));
    if (queried != 0) {
        // Let go of before the report, whose game code may load the sound
        // again.
        buffer8_ = nullptr;
        ReleaseAndClear(buffer_);
        op.Report(queried, site);
        return 1;
    }
    return 0;
}

void LoadedBuffer::CopyIn(SoundOperation& op, const uint8_t* data, uint32_t bytes,
                          const ReportSite& lockSite, const ReportSite& unlockSite) {
    void* region1 = nullptr;
    void* region2 = nullptr;
    DWORD length1 = 0;
    DWORD length2 = 0;
    // A failed Lock returns with nothing copied and no Unlock, since no region is locked.
    if (op.Report(buffer8_->Lock(0, bytes, &region1, &length1, &region2, &length2, 0), lockSite) !=
        0) {
        return;
    }
    // Never more than the data, whatever the regions claim.
    const DWORD copy1 = region1 == nullptr ? 0 : std::min<DWORD>(length1, bytes);
    // Example: with bytes 1000, length1 600 and length2 600, copy1 is 600 and copy2 is min(600,
    // 400) = 400, so exactly 1000 bytes are written.
    const DWORD copy2 = region2 == nullptr ? 0 : std::min<DWORD>(length2, bytes - copy1);
    if (copy1 != 0) std::memcpy(region1, data, copy1);
    if (copy2 != 0) std::memcpy(region2, data + copy1, copy2);
    // Unlock gets the lengths DirectSound reported, not the copied counts, so the whole locked
    // span is given back.
    op.Report(buffer8_->Unlock(region1, length1, region2, length2), unlockSite);
}

void LoadedBuffer::Query3D(SoundOperation& op, const ReportSite& site) {
    const HRESULT queried =
        buffer8_->QueryInterface(IID_IDirectSound3DBuffer, reinterpret_cast<void**>(&buffer3D_));
    if (queried != 0) {
        buffer3D_ = nullptr;
        op.Report(queried, site);
    }
}

DSBUFFERDESC LoadedBuffer::Describe(const WAVEFORMATEX& bufferFormat, uint32_t flags,
                                    uint32_t bytes) {
    SetFormat(bufferFormat);
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = flags;
    desc.dwBufferBytes = bytes;
    desc.lpwfxFormat = const_cast<WAVEFORMATEX*>(&bufferFormat);
    return desc;
}

// Reverse order of getting them: the interfaces obtained from buffer_ go first, then buffer_
// itself.
void LoadedBuffer::Release() {
    ReleaseAndClear(buffer3D_);
    ReleaseAndClear(buffer8_);
    ReleaseAndClear(buffer_);
    std::memset(&format_, 0, sizeof format_);
    // Drops only this holder's reference; a duplicate that still shares the samples keeps them
    // alive.
    samples_.reset();
    samplesSize_ = 0;
}

uint32_t LoadedBuffer::LengthMs() const {
    // Reads the size and the average byte rate from DirectSound itself, not from format_.
    if (buffer8_ == nullptr) return 0;
    DSBCAPS caps{};
    caps.dwSize = sizeof caps;
    buffer8_->GetCaps(&caps);
    WAVEFORMATEX bufferFormat{};
    buffer8_->GetFormat(&bufferFormat, sizeof bufferFormat, nullptr);
    return ::LengthMs(caps.dwBufferBytes, bufferFormat.nAvgBytesPerSec);
}

void LoadedBuffer::SetFormat(const WAVEFORMATEX& bufferFormat) {
    std::memcpy(&format_, &bufferFormat, sizeof format_);
}

// Taken by value and moved in, so a caller that moves its array hands over its reference.
void LoadedBuffer::SetSamples(boost::shared_array<uint8_t> samples, uint32_t size) {
    samples_ = std::move(samples);
    samplesSize_ = size;
}
