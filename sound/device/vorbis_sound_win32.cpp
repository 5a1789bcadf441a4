#include "device/vorbis_sound_win32.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "core/player_texts.h"
#include "core/wave_format.h"
#include "decode/decoded_block.h"
#include "device/game_boundary_win32.h"

namespace {

constexpr uint16_t kPcmTag = 1;
constexpr uint16_t kBitsPerSample = 16;

}  // namespace

VorbisSound::~VorbisSound() {
    VorbisSound::Close();
    StopStreamThread("~VorbisSound");
}

int VorbisSound::Load(const char* fileName) {
    return CallFromGame(context(), 1, [&] { return OpenVorbis(fileName); });
}

int VorbisSound::LoadFromMemory(const void* image, uint32_t size) {
    return CallFromGame(context(), 1, [&] { return OpenImage(image, size); });
}

int VorbisSound::Close() {
    // Ends the stream thread before the decoder that it reads is closed; a
    // Close under way further down this thread's calls closes it when over.
    SoundBuffer::Close();
    if (!IsStreamThreadAlive()) decoder_.Close();
    return 0;
}

int VorbisSound::OpenVorbis(const char* fileName) {
    if (device() == nullptr || fileName == nullptr) return 1;
    SoundOperation op(life(), context().reports);
    if (!CloseForLoad(op)) return 1;
    return streaming ? OpenStreaming(op, fileName) : OpenWhole(op, fileName);
}

int VorbisSound::OpenImage(const void* image, uint32_t size) {
    if (device() == nullptr || image == nullptr) return 1;
    SoundOperation op(life(), context().reports);
    // A buffer still held would be lost: let it go first.
    if (!CloseForLoad(op)) return 1;
    try {
        decoder_.OpenFromMemory(image, size);
    } catch (...) {
        return 1;
    }
    decoder_.Prepare();
    return DecodeWhole(op);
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

int VorbisSound::OpenWhole(SoundOperation& op, const char* fileName) {
    if (!OpenDecoder(fileName)) return 1;
    return DecodeWhole(op);
}

bool VorbisSound::DecoderFormat(WAVEFORMATEX* pcm) {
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
    // any buffer exists, as for a wave (as DirectSound refuses it).
    if (info.channels <= 0 || info.channels > 0xFFFF || info.rate <= 0 ||
        CheckWaveFormat(reinterpret_cast<const uint8_t*>(pcm), sizeof *pcm) !=
            WaveFormatCheck::kPlayable) {
        return false;
    }
    return true;
}

bool VorbisSound::RefuseWithoutSound(SoundOperation& op) {
    if (decoder_.HasSound()) return false;
    decoder_.Close();
    op.Refuse(kVorbisWithoutSoundText, report_site::kVorbisWithoutSound);
    return true;
}

int VorbisSound::DecodeWhole(SoundOperation& op) {
    // Nothing to play, and DirectSound makes no buffer of 0 bytes: refused
    // before any buffer, as a wave without samples is.
    if (RefuseWithoutSound(op)) return 1;
    WAVEFORMATEX pcmFormat;
    if (!DecoderFormat(&pcmFormat)) {
        decoder_.Close();
        op.Report(DSERR_BADFORMAT, report_site::kVorbisCreateBuffer);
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
    return LoadWhole(op, pcmFormat, std::move(pcm), bytes, report_site::kVorbisLoad);
}

int VorbisSound::OpenStreaming(SoundOperation& op, const char* fileName) {
    // The running thread reads the decoder: it is not opened again under it.
    if (IsStreamThreadAlive() || !OpenDecoder(fileName)) return 1;
    if (RefuseWithoutSound(op)) return 1;
    WAVEFORMATEX pcmFormat;
    if (!DecoderFormat(&pcmFormat)) {
        decoder_.Close();
        op.Report(DSERR_BADFORMAT, report_site::kVorbisStreamCreateBuffer);
        return 1;
    }
    if (OpenStream(op, pcmFormat, &decoder_, report_site::kVorbisStreamOpen) != 0) {
        // Closed meanwhile by the report's game code, the sound has closed
        // the decoder itself, or opened it again for a load of its own.
        if (!op.Interrupted()) decoder_.Close();
        return 1;
    }
    // The length of the whole stream, not of the buffer.
    lengthMs = static_cast<uint32_t>(decoder_.TotalTime() * 1000.0);
    return 0;
}
