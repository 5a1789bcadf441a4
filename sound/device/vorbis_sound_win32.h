#pragma once
// A sound whose data come from Ogg Vorbis: decoded whole into one buffer, or
// streamed through the stream buffer of SoundBuffer with the decoder as the
// stream's source. Playback, volume, pan, frequency, 3-D, position and level
// are SoundBuffer's.
//
// Threading: as SoundBuffer; the stream thread reads the decoder while it
// runs, and Close ends the thread before it closes the decoder.
#include "decode/vorbis_decoder.h"
#include "device/sound_buffer_win32.h"

class VorbisSound : public SoundBuffer {
  public:
    explicit VorbisSound(SoundContext& context) : SoundBuffer(context) {}
    // Closes the sound, ends a stream thread that a Close without device left
    // running, then lets the decoder go.
    ~VorbisSound() override;

    // Opens the Ogg Vorbis file: streamed when `streaming` is set, else
    // decoded whole.
    int Load(const char* fileName) override;
    // Decodes the Ogg Vorbis image whole; the image stays the caller's and
    // nothing points into it afterwards.
    int LoadFromMemory(const void* image, uint32_t size) override;
    int Close() override;

    // The work of Load and LoadFromMemory, for callers that are inside the
    // boundary of the game's call already (the stream player's entries).
    int OpenVorbis(const char* fileName);
    int OpenImage(const void* image, uint32_t size);

    // Whether the decoder holds an open stream (a streamed sound's, until
    // Close).
    bool IsDecoderOpen() const { return decoder_.IsOpen(); }

  private:
    int OpenWhole(SoundOperation& op, const char* fileName);
    int OpenStreaming(SoundOperation& op, const char* fileName);
    // Opens the decoder on fileName; false for data that is not Ogg Vorbis.
    bool OpenDecoder(const char* fileName);
    // Decodes what the opened decoder holds into a new buffer and closes the
    // decoder.
    int DecodeWhole(SoundOperation& op);
    // True, with the decoder closed and the refusal reported, when the opened
    // decoder holds no samples.
    bool RefuseWithoutSound(SoundOperation& op);
    // The 16-bit PCM format of the decoder's first link into pcm; false for
    // one that DirectSound does not play.
    bool DecoderFormat(WAVEFORMATEX* pcm);

    VorbisDecoder decoder_;
};
