#pragma once
// The seam between a stream and what it plays: sample bytes, already in the
// format of the stream's buffer, from a source that can start again. A wave
// file (WaveFileReader) and an Ogg Vorbis decoder (VorbisDecoder) are such
// sources; the stream's refill reads either the same way.
#include <cstdint>

class PcmSource {
  public:
    // Copies up to size bytes of sound, from where the last read ended, to
    // destination and returns how many. Fewer than size: the sound has ended
    // (or could not be read further) until the next Rewind.
    virtual uint32_t Read(uint32_t size, uint8_t* destination) = 0;
    // The next Read starts again at the first byte. false when it cannot.
    virtual bool Rewind() = 0;
    // Bytes of sound from the first to the last; 0 when not known.
    virtual uint64_t TotalBytes() const = 0;

  protected:
    ~PcmSource() = default;
};
