#pragma once
// Finding the format and data chunks of a RIFF wave image, held in memory or
// read from a file.
#include <cstdint>

struct WaveChunk {
    uint32_t offset;  // of the body, from the start of the image
    uint32_t size;    // of the body in bytes
};

struct WaveChunks {
    bool seenWave;
    bool hasFormat;
    bool hasData;
    WaveChunk format;
    WaveChunk data;
};

enum class WaveScan {
    kFound,           // "WAVE", a format chunk of at least 16 bytes and a data chunk
    kNotWave,         // no "WAVE" met, or a RIFF size of 0 or 1
    kIncomplete,      // "WAVE" met, but the format or the data chunk is missing
    kTruncated,       // the format or the data chunk runs past the end of the image (past
                      // the RIFF size when the image's size is not known)
    kFormatTooShort,  // the format chunk cannot hold a PCM format
    kNoSamples        // the data chunk is empty: there is nothing to play, and DirectSound
                      // makes no buffer of 0 bytes
};

// Bytes of the format record that every wave format starts with.
constexpr uint32_t kPcmFormatBytes = 16;

// The bytes of an image as the scan reads them: four at a time, anywhere.
class WaveBytes {
  public:
    // The little-endian value of the 4 bytes at offset; false when they
    // cannot be read (past the end, or a failing file).
    virtual bool ReadU32(uint64_t offset, uint32_t* value) = 0;

  protected:
    ~WaveBytes() = default;
};

// Scans image for its chunks: first by walking them by their sizes from the
// first one, then, when the walk does not meet both chunks, by searching byte
// by byte for their headers. Headers are looked for inside the RIFF size; a
// chunk's body is taken where it lies as long as it lies inside the image.
// With size 0 the caller vouches for the image and the RIFF size bounds both;
// otherwise nothing outside the size bytes is read either.
WaveScan ScanWaveChunks(const uint8_t* image, uint32_t size, WaveChunks* chunks);

// The same scan over an image of size bytes (at least 8) that bytes reads,
// such as a file too large to hold in memory.
WaveScan ScanWaveChunks(WaveBytes& bytes, uint64_t size, WaveChunks* chunks);
