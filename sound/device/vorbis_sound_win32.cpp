#include "device/vorbis_sound_win32.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "core/failure_report.h"
#include "core/wave_format.h"
#include "decode/decoded_block.h"
#include "device/game_boundary_win32.h"
#include "stream/stream_layout.h"

namespace {

constexpr uint16_t kPcmTag = 1;
constexpr uint16_t kBitsPerSample = 16;

}  // namespace

VorbisSound::~VorbisSound() {
    VorbisSound::Close();
    StopStreamThread("~VorbisSound");
}

void* VorbisSound::Destroy(unsigned int flags) {
    this->~VorbisSound();
    if (flags & 1) ::operator delete(this);
    return this;
}

int VorbisSound::Load(const char* fileName) {
    return CallFromGame(1, [&] { return OpenVorbis(fileName, nullptr, 0); });
}

int VorbisSound::LoadFromMemory(const void* image, uint32_t size) {
    return CallFromGame(1, [&] {
        if (device == nullptr || image == nullptr) return 1;
        // A buffer still held would be lost: let it go first.
        if (buffer8 != nullptr || buffer != nullptr) Close();
        try {
            decoder.OpenFromMemory(image, size);
        } catch (...) {
            return 1;
        }
        decoder.Prepare();
        return DecodeWhole();
    });
}

int VorbisSound::Close() {
    // Ends the stream thread before the decoder that it reads is closed.
    SoundBuffer::Close();
    decoder.Close();
    return 0;
}

int VorbisSound::OpenVorbis(const char* fileName, const char* initial, long initialBytes) {
    if (device == nullptr) return 1;
    if (buffer8 != nullptr) Close();
    if (streaming) return OpenStreaming(fileName, initial, initialBytes);
    return OpenWhole(fileName, initial, initialBytes);
}

int VorbisSound::OpenWhole(const char* fileName, const char* initial, long initialBytes) {
    if (device == nullptr) return 1;
    try {
        decoder.Open(fileName, initial, initialBytes);
    } catch (...) {
        return 1;
    }
    decoder.Prepare();
    return DecodeWhole();
}

bool VorbisSound::TakeDecoderFormat(const ReportSite& site) {
    const VorbisInformation info = decoder.Information();
    WAVEFORMATEX pcm{};
    pcm.wFormatTag = kPcmTag;
    pcm.nChannels = static_cast<WORD>(info.channels);
    pcm.nSamplesPerSec = static_cast<DWORD>(info.rate);
    pcm.nBlockAlign = static_cast<WORD>(info.channels * kBitsPerSample / 8);
    pcm.nAvgBytesPerSec = pcm.nBlockAlign * pcm.nSamplesPerSec;
    pcm.wBitsPerSample = kBitsPerSample;
    pcm.cbSize = 0;
    // A rate or channel count outside what a buffer plays is refused before
    // any buffer exists, as for a wave.
    if (info.channels <= 0 || info.channels > 0xFFFF || info.rate <= 0 ||
        CheckWaveFormat(reinterpret_cast<const uint8_t*>(&pcm), sizeof pcm) !=
            WaveFormatCheck::kPlayable) {
        ReportFailure(DSERR_BADFORMAT, site);
        return false;
    }
    format = pcm;
    return true;
}

int VorbisSound::DecodeWhole() {
    if (!TakeDecoderFormat(report_site::kVorbisCreateBuffer)) {
        decoder.Close();
        return 1;
    }
    // Decoded until the decoder has no more, whatever the stream announced;
    // a length that no buffer holds, or that memory does not, is refused.
    DecodedBlock block;
    const bool decoded = block.DecodeAll(decoder);
    decoder.Close();
    if (!decoded) return 1;
    const uint32_t bytes = block.length();
    // The decoded block becomes the sound's samples: no second copy.
    boost::shared_array<uint8_t> pcm(block.release());
    if (!pcm) return 1;

    DSBUFFERDESC desc{};
    desc.dwSize = sizeof desc;
    BufferFlags(&desc.dwFlags);
    desc.dwBufferBytes = bytes;
    desc.lpwfxFormat = &format;
    if (CreateBufferInterfaces(desc, report_site::kVorbisCreateBuffer,
                               report_site::kVorbisQueryBuffer8) != 0) {
        return 1;
    }
    CopyIntoBuffer(pcm.get(), bytes, report_site::kVorbisLock, report_site::kVorbisUnlock);
    lengthMs = GetLength();
    if (use3D) Query3DInterface(report_site::kVorbisQuery3D);
    samples = pcm;
    samplesSize = bytes;
    return 0;
}

int VorbisSound::OpenStreaming(const char* fileName, const char* initial, long initialBytes) {
    // The running thread reads the decoder: it is not opened again under it.
    if (IsStreamThreadAlive()) return 1;
    try {
        decoder.Open(fileName, initial, initialBytes);
    } catch (...) {
        return 1;
    }
    decoder.Prepare();
    if (!TakeDecoderFormat(report_site::kVorbisStreamCreateBuffer)) {
        decoder.Close();
        return 1;
    }
    streamBytes = StreamBufferBytes(format.nAvgBytesPerSec, format.nBlockAlign, streamSeconds);
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof desc;
    BufferFlags(&desc.dwFlags);
    desc.dwBufferBytes = streamBytes;
    desc.lpwfxFormat = &format;
    if (CreateStreamBuffer(desc, &decoder, report_site::kVorbisStreamOpen) != 0) {
        decoder.Close();
        return 1;
    }
    // The length of the whole stream, not of the buffer.
    lengthMs = static_cast<uint32_t>(decoder.TotalTime() * 1000.0);
    return 0;
}
