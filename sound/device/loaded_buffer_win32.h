#pragma once
// What a loaded sound holds: the interfaces of its DirectSound buffer, the
// format they play, and its sample bytes (the whole sound, or the mirror of a
// stream's buffer), shared with every duplicate of the sound. A whole load, a
// stream's open or a duplicate fills it; the sound's Close releases it.
//
// Threading: the game's thread makes and releases it; a stream thread uses the
// buffer interface and writes the mirror while it runs, and the sound's Close
// ends that thread before it releases anything.
#include "device/direct_sound_win32.h"

#include <boost/shared_array.hpp>
#include <cstdint>

#include "core/report_sites.h"
#include "device/sound_operation_win32.h"

class LoadedBuffer {
  public:
    LoadedBuffer() = default;
    LoadedBuffer(const LoadedBuffer&) = delete;
    LoadedBuffer& operator=(const LoadedBuffer&) = delete;

    // Keeps the first 18 bytes of bufferFormat (the record with any extension)
    // as the format, and describes a buffer of bytes in it with flags.
    DSBUFFERDESC Describe(const WAVEFORMATEX& bufferFormat, uint32_t flags, uint32_t bytes);
    // Creates the buffer of desc on device and obtains its buffer interface,
    // each checked at its site. 1 when either fails, with neither held.
    int Create(SoundOperation& op, IDirectSound8* device, const DSBUFFERDESC& desc,
               const ReportSite& createSite, const ReportSite& queryBuffer8Site);
    // Makes this a second voice of original's buffer on device: a DirectSound
    // duplicate that shares its memory, rewound, with original's format and
    // samples. 1 when the duplicate or its interface cannot be had, with
    // neither held.
    int DuplicateOf(SoundOperation& op, IDirectSound8* device, const LoadedBuffer& original);
    // Copies bytes of data into the buffer from its start, never more than
    // either holds; a failed Lock (nothing is copied) or Unlock is reported at
    // its site and otherwise ignored.
    void CopyIn(SoundOperation& op, const uint8_t* data, uint32_t bytes, const ReportSite& lockSite,
                const ReportSite& unlockSite);
    // Obtains the buffer's 3-D interface; a failure is reported at site and
    // leaves it null.
    void Query3D(SoundOperation& op, const ReportSite& site);
    // Releases the interfaces and forgets the format and the samples.
    void Release();

    // The length of the buffer in milliseconds; 0 without one.
    uint32_t LengthMs() const;

    IDirectSoundBuffer* buffer() const { return buffer_; }
    IDirectSoundBuffer8* buffer8() const { return buffer8_; }
    IDirectSound3DBuffer* buffer3D() const { return buffer3D_; }
    const WAVEFORMATEX& format() const { return format_; }
    // Keeps the first 18 bytes of bufferFormat (the record with any extension).
    void SetFormat(const WAVEFORMATEX& bufferFormat);
    const boost::shared_array<uint8_t>& samples() const { return samples_; }
    uint32_t samplesSize() const { return samplesSize_; }
    void SetSamples(boost::shared_array<uint8_t> samples, uint32_t size);

  private:
    // The buffer interface of buffer_, checked at site; 1 when it cannot be
    // had, with buffer_ released.
    int QueryBuffer8(SoundOperation& op, const ReportSite& site);

    IDirectSoundBuffer* buffer_ = nullptr;
    IDirectSoundBuffer8* buffer8_ = nullptr;
    IDirectSound3DBuffer* buffer3D_ = nullptr;
    WAVEFORMATEX format_{};
    boost::shared_array<uint8_t> samples_;
    uint32_t samplesSize_ = 0;
};
