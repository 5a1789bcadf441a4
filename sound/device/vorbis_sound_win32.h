#pragma once
// A sound whose data come from Ogg Vorbis: decoded whole into one buffer, or
// streamed through the stream buffer of SoundBuffer with the decoder as the
// stream's source. Playback, volume, pan, frequency, 3-D, position and level
// are SoundBuffer's.
//
// Threading: as SoundBuffer; the stream thread reads `decoder` while it runs,
// and Close ends the thread before it closes the decoder.
#include "decode/vorbis_decoder.h"
#include "device/sound_buffer_win32.h"

class VorbisSound : public SoundBuffer {
  public:
    VorbisSound() = default;
    // Closes the sound, ends a stream thread that a Close without device left
    // running, then lets the decoder go.
    ~VorbisSound();

    void* Destroy(unsigned int flags) override;
    // Opens the Ogg Vorbis file: streamed when `streaming` is set, else
    // decoded whole.
    int Load(const char* fileName) override;
    // Decodes the Ogg Vorbis image whole; the image stays the caller's and
    // nothing points into it afterwards.
    int LoadFromMemory(const void* image, uint32_t size) override;
    int Close() override;

    // initial and initialBytes: bytes already read from the file's start
    // (none in every call of the library: null and 0).
    int OpenVorbis(const char* fileName, const char* initial, long initialBytes);
    int OpenWhole(const char* fileName, const char* initial, long initialBytes);
    int OpenStreaming(const char* fileName, const char* initial, long initialBytes);
    // Decodes what the opened decoder holds into a new buffer and closes the
    // decoder.
    int DecodeWhole();

    VorbisDecoder decoder;

  private:
    // The 16-bit PCM format of the decoder's first link into `format`; false
    // (reported at site, as DirectSound refuses it) for one it does not play.
    bool TakeDecoderFormat(const ReportSite& site);
};
