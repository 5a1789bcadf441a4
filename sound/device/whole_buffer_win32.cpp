#include "device/whole_buffer_win32.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "core/wave_chunks.h"

namespace {

// Closes the file on every way out of ReadWholeFile.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

int CreateWholeBuffer(SoundOperation& op, LoadedBuffer& buffer, IDirectSound8* device,
                      uint32_t flags, const WAVEFORMATEX& bufferFormat,
                      boost::shared_array<uint8_t> pcm, uint32_t bytes,
                      const WholeLoadSites& sites) {
    const DSBUFFERDESC desc = buffer.Describe(bufferFormat, flags, bytes);
    if (buffer.Create(op, device, desc, sites.createBuffer, sites.queryBuffer8) != 0) {
        if (!op.Interrupted()) buffer.Release();
        return 1;
    }
    buffer.SetSamples(std::move(pcm), bytes);
    buffer.CopyIn(op, buffer.samples().get(), bytes, sites.lock, sites.unlock);
    return op.Interrupted() ? 1 : 0;
}

int ReadWaveImage(SoundOperation& op, const uint8_t* image, uint32_t size, WaveSamples* wave) {
    WaveChunks chunks;
    const WaveScan scan = ScanWaveChunks(image, size, &chunks);
    if (scan == WaveScan::kNoSamples) {
        // Nothing to play, and DirectSound makes no buffer of 0 bytes: refused
        // before any buffer, and a set that holds it goes on with its next item.
        op.Refuse(WaveScanText(scan), report_site::kWaveWithoutSound);
        return 1;
    }
    if (scan != WaveScan::kFound)
        op.reports().ThrowSoundException(report_site::kNotWaveImage, WaveScanText(scan));
    // A format outside DirectSound's documented set is refused as DirectSound
    // refuses one, before any buffer exists: some are accepted by a buffer
    // and then crash the mixer when played.
    if (CheckWaveFormat(image + chunks.format.offset, chunks.format.size) !=
        WaveFormatCheck::kPlayable) {
        op.Report(DSERR_BADFORMAT, report_site::kWaveCreateBuffer);
        return 1;
    }
    wave->format = FormatForBuffer(image + chunks.format.offset, chunks.format.size);
    wave->pcm.reset(new (std::nothrow) uint8_t[chunks.data.size]);
    if (!wave->pcm) return 1;
    std::memcpy(wave->pcm.get(), image + chunks.data.offset, chunks.data.size);
    wave->bytes = chunks.data.size;
    return 0;
}

bool ReadWholeFile(const char* fileName, std::unique_ptr<uint8_t[]>* bytes, uint32_t* size) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(fileName, "rb"));
    if (!file) return false;
    if (std::fseek(file.get(), 0, SEEK_END) != 0) return false;
    const long length = std::ftell(file.get());
    if (length <= 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) return false;
    bytes->reset(new (std::nothrow) uint8_t[length]);
    if (!*bytes) return false;
    // Only the bytes actually read are handed on, so a short read cannot
    // leave the scan looking at bytes that were never filled.
    const size_t read = std::fread(bytes->get(), 1, static_cast<size_t>(length), file.get());
    *size = static_cast<uint32_t>(read);
    return read != 0;
}
