#pragma once
// Finding the format and data chunks of a RIFF wave image, held in memory or
// read from a file.
#include <cstdint>

#include "core/player_texts.h"

struct WaveChunk {
    uint32_t offset;  // of the body, from the start of the image
    uint32_t size;    // of the body in bytes
};

struct WaveChunks {
    bool seenWave;
    bool hasFormat;
    bool hasData;
    // The data chunk ran past the end of the image, or gave no size of its
    // own: it was taken to the end of the image, in whole blocks.
    bool dataCut;
    WaveChunk format;
    WaveChunk data;
};

// The scan's verdict. Every one but kFound refuses the image; the player is
// told why by WaveScanText (the texts: core/player_texts.h).
#define WAVE_SCAN_RESULTS(RESULT)                                                    \
    /* "WAVE", a format chunk of at least 16 bytes and a data chunk */               \
    RESULT(kFound, "")                                                               \
    /* no "WAVE" met, or a RIFF size of 0 or 1 */                                    \
    RESULT(kNotWave, kNotWaveText)                                                   \
    /* "WAVE" met, but the format or the data chunk is missing */                    \
    RESULT(kIncomplete, kWaveIncompleteText)                                         \
    /* the format chunk runs past the end of the image; so does the data chunk of */ \
    /* an image whose size is not known, past the RIFF size */                       \
    RESULT(kTruncated, kWaveTruncatedText)                                           \
    /* the format chunk cannot hold a PCM format */                                  \
    RESULT(kFormatTooShort, kWaveFormatTooShortText)                                 \
    /* no whole sample frame: nothing to play, and DirectSound makes no buffer */    \
    /* of 0 bytes */                                                                 \
    RESULT(kNoSamples, kWaveWithoutSoundText)                                        \
    /* the data chunk of an RF64 image holds 4 GB or more */                         \
    RESULT(kTooLarge, kWaveTooLargeText)

enum class WaveScan {
#define WAVE_SCAN_ENUMERATOR(name, text) name,
    WAVE_SCAN_RESULTS(WAVE_SCAN_ENUMERATOR)
#undef WAVE_SCAN_ENUMERATOR
};

// What the player is told of an image refused for result (code page 932);
// "" for kFound.
const char* WaveScanText(WaveScan result);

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
// A data chunk that runs past the end of the image is taken to its end,
// rounded down to whole blocks: a writer that cannot go back (ffmpeg writing
// to a pipe) leaves the RIFF and data sizes at 0xFFFFFFFF. An RF64 image
// (sizes of 0xFFFFFFFF, the real ones in its "ds64" chunk) is read by its
// ds64 data size, when that is not 0. With size 0 the caller vouches for the
// image and the RIFF size bounds everything; otherwise nothing outside the
// size bytes is read either.
WaveScan ScanWaveChunks(const uint8_t* image, uint32_t size, WaveChunks* chunks);

// The same scan over an image of size bytes (at least 8) that bytes reads,
// such as a file too large to hold in memory.
WaveScan ScanWaveChunks(WaveBytes& bytes, uint64_t size, WaveChunks* chunks);
