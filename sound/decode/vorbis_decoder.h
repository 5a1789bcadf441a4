#pragma once
// Ogg Vorbis data decoded with libvorbisfile to 16-bit PCM, channels
// interleaved, read from a file or from an image in memory through callbacks
// of our own (both seekable, so the length is known and a loop can start
// again).
//
// Only the first link of a chained file is played: a later link may have
// another channel count or rate, which a buffer made for the first one would
// play as noise. The end of the first link is the end of the sound.
//
// Damage inside the data: a hole (pages lost or failing their checksum) is
// passed over and the sound goes on after it; anything else that the library
// cannot decode (a bad link, a failed read) ends the sound there. Neither is
// ever handed out as sample bytes.
#include <cstdint>
#include <stdexcept>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include "decode/pcm_source.h"

// What the first link says of itself.
struct VorbisInformation {
    int32_t channels;
    int32_t rate;            // in Hz
    int32_t nominalBitRate;  // in bits per second; 0 or less when not given
};

// Raised by the opens for data that cannot be opened as Ogg Vorbis.
class VorbisOpenError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class VorbisDecoder final : public PcmSource {
  public:
    VorbisDecoder();
    ~VorbisDecoder();
    VorbisDecoder(const VorbisDecoder&) = delete;
    VorbisDecoder& operator=(const VorbisDecoder&) = delete;

    // Opens the named file, closing what was open before. Raises
    // VorbisOpenError.
    void Open(const char* fileName);
    // The same on an image in memory, which must stay in place until Close.
    void OpenFromMemory(const void* image, uint32_t size);
    // Once after every successful open, before anything else: takes the
    // first link's information and length, and stands at its start.
    void Prepare();
    bool IsOpen() const { return open_; }

    VorbisInformation Information() const { return information_; }
    // Sample frames of the first link; 0 when not known.
    int64_t TotalSamples() const { return totalSamples_; }
    // Seconds of the first link; 0.0 when not known.
    double TotalTime() const { return totalTime_; }

    // Whether the first link has any sound from where the decoder stands:
    // decodes a little ahead, which the next read hands out first.
    bool HasSound();

    // Any byte count: a sample frame cut by the end of one read is finished
    // by the next.
    uint32_t Read(uint32_t size, uint8_t* destination) override;
    bool Rewind() override;
    uint64_t TotalBytes() const override;

    void Close();

  private:
    // An image in memory as the callbacks read it.
    struct MemoryImage {
        const uint8_t* bytes;
        uint32_t size;
        uint32_t position;
    };

    // Decodes the next piece of the first link into destination (at most
    // length bytes, at least one whole frame). 0 at its end.
    uint32_t Decode(uint8_t* destination, uint32_t length);
    uint32_t TakeCarried(uint32_t size, uint8_t* destination);

    OggVorbis_File file_;
    bool open_ = false;
    MemoryImage image_{};
    VorbisInformation information_{};
    int64_t totalSamples_ = 0;
    double totalTime_ = 0.0;
    // The first link has ended (or could not be decoded further).
    bool ended_ = false;
    // Decoded bytes of a frame that a read cut, handed out by the next. One
    // frame is at most 255 channels of 2 bytes.
    uint8_t carried_[512];
    uint32_t carriedStart_ = 0;
    uint32_t carriedEnd_ = 0;
};
