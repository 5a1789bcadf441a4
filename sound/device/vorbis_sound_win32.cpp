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
    return CallFromGame(1, [&] { return OpenVorbis(fileName); });
}

int VorbisSound::LoadFromMemory(const void* image, uint32_t size) {
    return CallFromGame(1, [&] {
        if (device() == nullptr || image == nullptr) return 1;
        // A buffer still held would be lost: let it go first.
        if (buffer8() != nullptr || buffer() != nullptr) Close();
        try {
            decoder_.OpenFromMemory(image, size);
        } catch (...) {
            return 1;
        }
        decoder_.Prepare();
        return DecodeWhole();
    });
}

int VorbisSound::Close() {
    // Ends the stream thread before the decoder that it reads is closed.
    SoundBuffer::Close();
    decoder_.Close();
    return 0;
}

int VorbisSound::OpenVorbis(const char* fileName) {
    if (device() == nullptr) return 1;
    if (buffer8() != nullptr) Close();
    return streaming ? OpenStreaming(fileName) : OpenWhole(fileName);
}

bool VorbisSound::OpenDecoder(const char* fileName) {
    try {
        decoder_.Open(fileName);
    } catch (...) {
        return false;
    }
    decoder_.Prepare();
    return true;
}

int VorbisSound::OpenWhole(const char* fileName) {
    if (device() == nullptr || !OpenDecoder(fileName)) return 1;
    return DecodeWhole();
}

bool VorbisSound::DecoderFormat(const ReportSite& site, WAVEFORMATEX* pcm) {
    const VorbisInformation info = decoder_.Information();
    *pcm = WAVEFORMATEX{};
    pcm->wFormatTag = kPcmTag;
    pcm->nChannels = static_cast<WORD>(info.channels);
    pcm->nSamplesPerSec = static_cast<DWORD>(info.rate);
    pcm->nBlockAlign = static_cast<WORD>(info.channels * kBitsPerSample / 8);
    pcm->nAvgBytesPerSec = pcm->nBlockAlign * pcm->nSamplesPerSec;
    pcm->wBitsPerSample = kBitsPerSample;
    pcm->cbSize = 0;
    // A rate or channel count outside what a buffer plays is refused before
    // any buffer exists, as for a wave.
    if (info.channels <= 0 || info.channels > 0xFFFF || info.rate <= 0 ||
        CheckWaveFormat(reinterpret_cast<const uint8_t*>(pcm), sizeof *pcm) !=
            WaveFormatCheck::kPlayable) {
        ReportFailure(DSERR_BADFORMAT, site);
        return false;
    }
    return true;
}

int VorbisSound::DecodeWhole() {
    WAVEFORMATEX pcmFormat;
    if (!DecoderFormat(report_site::kVorbisCreateBuffer, &pcmFormat)) {
        decoder_.Close();
        return 1;
    }
    // Decoded until the decoder has no more, whatever the stream announced;
    // a length that no buffer holds, or that memory does not, is refused.
    DecodedBlock block;
    const bool decoded = block.DecodeAll(decoder_);
    decoder_.Close();
    if (!decoded) return 1;
    const uint32_t bytes = block.length();
    // The decoded block becomes the sound's samples: no second copy.
    boost::shared_array<uint8_t> pcm(block.release());
    if (!pcm) return 1;
    return CreateWholeBuffer(pcmFormat, std::move(pcm), bytes, report_site::kVorbisLoad);
}

int VorbisSound::OpenStreaming(const char* fileName) {
    // The running thread reads the decoder: it is not opened again under it.
    if (IsStreamThreadAlive() || !OpenDecoder(fileName)) return 1;
    WAVEFORMATEX pcmFormat;
    // A stream without sound is refused before any buffer, as a wave is.
    if (!decoder_.HasSound() ||
        !DecoderFormat(report_site::kVorbisStreamCreateBuffer, &pcmFormat) ||
        CreateStreamBuffer(pcmFormat, &decoder_, report_site::kVorbisStreamOpen) != 0) {
        decoder_.Close();
        return 1;
    }
    // The length of the whole stream, not of the buffer.
    lengthMs = static_cast<uint32_t>(decoder_.TotalTime() * 1000.0);
    return 0;
}
