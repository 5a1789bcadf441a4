// Loading a whole wave image into the sound's buffer.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "core/buffer_flags.h"
#include "core/failure_report.h"
#include "device/sound_buffer_win32.h"
#include "core/sound_timing.h"
#include "core/wave_chunks.h"
#include "core/wave_format.h"
#include "device/game_boundary_win32.h"

namespace {
// Closes the file on every way out of Load.
struct FileCloser {
    // Runs only for a file that opened, because unique_ptr never calls its deleter on null.
    void operator()(std::FILE* file) const { std::fclose(file); }
};
}  // namespace

void SoundBuffer::BufferFlags(DWORD* flags) const {
    *flags = BufferFlagsFor(globalFocus, use3D_, streaming);
}

uint32_t SoundBuffer::GetLength() {
    // 0 for a sound that is not ready; otherwise the buffer's size over its average byte rate, in
    // milliseconds.
    if (!IsReady()) return 0;
    DSBCAPS caps{};
    caps.dwSize = sizeof caps;
    buffer8_->GetCaps(&caps);
    WAVEFORMATEX bufferFormat{};
    buffer8_->GetFormat(&bufferFormat, sizeof bufferFormat, nullptr);
    return LengthMs(caps.dwBufferBytes, bufferFormat.nAvgBytesPerSec);
}

int SoundBuffer::Load(const char* fileName) {
    // The game's entry point; 1 is the result for an exception that the boundary turns into a
    // failure.
    return CallFromGame(1, [&] { return LoadFile(fileName); });
}

int SoundBuffer::LoadFromMemory(const void* image, uint32_t size) {
    return CallFromGame(1, [&] { return LoadWaveImage(image, size); });
}

int SoundBuffer::LoadFile(const char* fileName) {
    if (device_ == nullptr || fileName == nullptr) return 1;
    // A loaded sound is closed first, so a reload never holds two buffers.
    if (buffer8_ != nullptr) Close();
    if (streaming) {
        const int result = OpenStream(fileName);
        // The length is taken whether or not the stream opened.
        lengthMs = GetLength();
        return result;
    }
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(fileName, "rb"));
    if (!file) return 1;
    // The size comes from seeking to the end. Both ftell's -1 on failure and an empty file end the
    // load.
    if (std::fseek(file.get(), 0, SEEK_END) != 0) return 1;
    const long size = std::ftell(file.get());
    if (size <= 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) return 1;
    // nothrow, so a file too large for memory gives 1 instead of an exception.
    std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[size]);
    if (!bytes) return 1;
    // Only the bytes actually read are handed on, so a short read cannot
    // leave the scan looking at bytes that were never filled.
    const size_t read = std::fread(bytes.get(), 1, static_cast<size_t>(size), file.get());
    // Closed before parsing, since nothing more is read from the file.
    file.reset();
    if (read == 0) return 1;
    // long is 32 bits on this platform, so read always fits the 32-bit size.
    return LoadFromMemory(bytes.get(), static_cast<uint32_t>(read));
}

DSBUFFERDESC SoundBuffer::DescribeBuffer(const WAVEFORMATEX& bufferFormat, uint32_t bytes) {
    // The format is kept before the buffer exists, so a failed create still leaves format_ set.
    std::memcpy(&format_, &bufferFormat, sizeof format_);
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof desc;
    // Flags come from global focus, 3-D use and streaming.
    BufferFlags(&desc.dwFlags);
    desc.dwBufferBytes = bytes;
    desc.lpwfxFormat = const_cast<WAVEFORMATEX*>(&bufferFormat);
    return desc;
}

int SoundBuffer::CreateBufferInterfaces(const DSBUFFERDESC& desc, const ReportSite& createSite,
                                        const ReportSite& queryBuffer8Site) {
    if (ReportFailure(device_->CreateSoundBuffer(&desc, &buffer_, nullptr), createSite) != 0) {
        // Nulled so that a later Close finds nothing to release.
        buffer_ = nullptr;
        return 1;
    }
    if (ReportFailure(
            buffer_->QueryInterface(IID_IDirectSoundBuffer8, reinterpret_cast<void**>(&buffer8_)),
            queryBuffer8Site) != 0) {
        buffer8_ = nullptr;
        // Released so that the two interfaces are always held together or not at all.
        buffer_->Release();
        buffer_ = nullptr;
        return 1;
    }
    return 0;
}

void SoundBuffer::CopyIntoBuffer(const uint8_t* data, uint32_t bytes, const ReportSite& lockSite,
                                 const ReportSite& unlockSite) {
    void* region1 = nullptr;
    void* region2 = nullptr;
    DWORD length1 = 0;
    DWORD length2 = 0;
    if (ReportFailure(buffer8_->Lock(0, bytes, &region1, &length1, &region2, &length2, 0),
                      lockSite) != 0) {
        return;
    }
    // Never more than the data, whatever the regions claim.
    const DWORD copy1 = region1 == nullptr ? 0 : std::min<DWORD>(length1, bytes);
    // Example: with bytes 1000 and two regions of 600, the copies are 600 and 400.
    const DWORD copy2 = region2 == nullptr ? 0 : std::min<DWORD>(length2, bytes - copy1);
    if (copy1 != 0) std::memcpy(region1, data, copy1);
    if (copy2 != 0) std::memcpy(region2, data + copy1, copy2);
    ReportFailure(buffer8_->Unlock(region1, length1, region2, length2), unlockSite);
}

void SoundBuffer::Query3DInterface(const ReportSite& site) {
    if (ReportFailure(buffer8_->QueryInterface(IID_IDirectSound3DBuffer,
                                               reinterpret_cast<void**>(&buffer3D_)),
                      site) != 0) {
        // A failed query leaves buffer3D_ null; the kept settings are still passed to
        // Apply3DParameters.
        buffer3D_ = nullptr;
    }
    Apply3DParameters();
}

int SoundBuffer::CreateWholeBuffer(const WAVEFORMATEX& bufferFormat,
                                   boost::shared_array<uint8_t> pcm, uint32_t bytes,
                                   const WholeLoadSites& sites) {
    // A buffer still held would be lost: let it go first.
    if (buffer8_ != nullptr || buffer_ != nullptr) Close();
    const DSBUFFERDESC desc = DescribeBuffer(bufferFormat, bytes);
    if (CreateBufferInterfaces(desc, sites.createBuffer, sites.queryBuffer8) != 0) return 1;
    // A failed Lock or Unlock is only reported, and the load still returns 0.
    CopyIntoBuffer(pcm.get(), bytes, sites.lock, sites.unlock);
    lengthMs = GetLength();
    if (use3D_) Query3DInterface(sites.query3D);
    // The samples are kept only after a successful create; on failure pcm, the only reference, is
    // dropped when the function returns.
    samples_ = std::move(pcm);
    samplesSize_ = bytes;
    return 0;
}

int SoundBuffer::LoadWaveImage(const void* image, uint32_t size) {
    if (device_ == nullptr || image == nullptr) return 1;
    const uint8_t* bytes = static_cast<const uint8_t*>(image);
    WaveChunks chunks;
    const WaveScan scan = ScanWaveChunks(bytes, size, &chunks);
    // A scan failure raises a SoundException, whereas a bad format only returns 1.
    if (scan != WaveScan::kFound)
        ThrowSoundException(report_site::kNotWaveImage, WaveScanText(scan));
    // A format outside DirectSound's documented set is refused as DirectSound
    // refuses one, before any buffer exists: some are accepted by a buffer
    // and then crash the mixer when played.
    if (CheckWaveFormat(bytes + chunks.format.offset, chunks.format.size) !=
        WaveFormatCheck::kPlayable) {
        // Reported as DirectSound's own bad-format result at the create site, as if DirectSound
        // had refused the format.
        ReportFailure(DSERR_BADFORMAT, report_site::kWaveCreateBuffer);
        return 1;
    }
    // The sample copy is made before any buffer, so that running out of
    // memory leaves nothing to release.
    const BufferFormat bufferFormat =
        FormatForBuffer(bytes + chunks.format.offset, chunks.format.size);
    // nothrow, so a data chunk too large for memory returns 1 before any buffer exists.
    boost::shared_array<uint8_t> sampleCopy(new (std::nothrow) uint8_t[chunks.data.size]);
    if (!sampleCopy) return 1;
    std::memcpy(sampleCopy.get(), bytes + chunks.data.offset, chunks.data.size);
    // The bytes of bufferFormat are handed to DirectSound as its format record.
    return CreateWholeBuffer(*reinterpret_cast<const WAVEFORMATEX*>(bufferFormat.bytes),
                             std::move(sampleCopy), chunks.data.size, report_site::kWaveLoad);
}
