#pragma once
// A RIFF wave file read from disk a piece at a time: the source of a wave
// stream. Its chunks are found by the bounded scan that finds those of a wave
// image in memory (core/wave_chunks.h), so a file that loads whole opens as a
// stream too, and nothing outside the file or its chunks is read.
#include <cstdint>
#include <cstdio>

#include "core/wave_chunks.h"
#include "core/wave_format.h"
#include "decode/pcm_source.h"

class WaveFileReader final : public PcmSource {
  public:
    WaveFileReader() = default;
    ~WaveFileReader();
    WaveFileReader(const WaveFileReader&) = delete;
    WaveFileReader& operator=(const WaveFileReader&) = delete;

    // Opens fileName, closing a file opened before. true when it is a wave
    // file whose format and data chunks lie wholly inside it; the next read
    // starts at the first byte of the data.
    bool Open(const char* fileName);
    bool IsOpen() const { return file_ != nullptr; }
    // What the last Open's scan found: kFound, or why the file was refused
    // (kNotWave too when it could not be read).
    WaveScan scan() const { return scan_; }
    // The format chunk as a buffer is created with (a WAVEFORMATEX and its
    // extension), and the bytes of its body that the format check may read;
    // valid while the file is open.
    const BufferFormat& format() const { return format_; }
    uint32_t formatSize() const { return formatSize_; }

    uint32_t Read(uint32_t size, uint8_t* destination) override;
    bool Rewind() override;
    uint64_t TotalBytes() const override { return dataSize_; }

    void Close();

  private:
    std::FILE* file_ = nullptr;
    WaveScan scan_ = WaveScan::kNotWave;
    BufferFormat format_{};
    uint32_t formatSize_ = 0;
    uint64_t dataOffset_ = 0;
    uint32_t dataSize_ = 0;
    // Bytes of the data read since the last rewind.
    uint32_t position_ = 0;
};
