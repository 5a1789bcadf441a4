#include "decode/wave_file_reader.h"

#include <algorithm>

#include "core/wave_chunks.h"
#include "decode/stdio_file.h"

namespace {

// The scan's view of a file: a window of it, moved along as the scan goes.
// The scan walks byte by byte through chunks it does not know, so the window
// spares it a read of the file for every step.
class FileBytes final : public WaveBytes {
  public:
    explicit FileBytes(std::FILE* file) : file_(file) {}

    bool ReadU32(uint64_t offset, uint32_t* value) override {
        if (offset < start_ || offset + 4 > start_ + filled_) {
            if (!SeekFile(file_, static_cast<int64_t>(offset), SEEK_SET)) return false;
            start_ = offset;
            filled_ = static_cast<uint32_t>(std::fread(window_, 1, sizeof window_, file_));
            if (filled_ < 4) return false;
        }
        const uint8_t* at = window_ + (offset - start_);
        *value = static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
                 static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
        return true;
    }

  private:
    std::FILE* file_;
    uint8_t window_[4096];
    uint64_t start_ = 0;
    uint32_t filled_ = 0;
};

// The size of file in bytes; negative when it cannot be told.
int64_t FileSize(std::FILE* file) {
    if (!SeekFile(file, 0, SEEK_END)) return -1;
    return TellFile(file);
}

}  // namespace

WaveFileReader::~WaveFileReader() { Close(); }

bool WaveFileReader::Open(const char* fileName) {
    Close();
    scan_ = WaveScan::kNotWave;
    if (fileName == nullptr) return false;
    file_ = std::fopen(fileName, "rb");
    if (file_ == nullptr) return false;
    const int64_t size = FileSize(file_);
    WaveChunks chunks;
    FileBytes bytes(file_);
    if (size >= 0) scan_ = ScanWaveChunks(bytes, static_cast<uint64_t>(size), &chunks);
    if (scan_ != WaveScan::kFound) {
        Close();
        return false;
    }
    // Every format DirectSound plays fits the record; longer bodies only add
    // bytes that nothing reads.
    uint8_t body[kBufferFormatBytes] = {};
    formatSize_ = std::min(chunks.format.size, kBufferFormatBytes);
    if (!SeekFile(file_, chunks.format.offset, SEEK_SET) ||
        std::fread(body, 1, formatSize_, file_) != formatSize_) {
        Close();
        return false;
    }
    format_ = FormatForBuffer(body, formatSize_);
    dataOffset_ = chunks.data.offset;
    dataSize_ = chunks.data.size;
    if (!Rewind()) {
        Close();
        return false;
    }
    return true;
}

uint32_t WaveFileReader::Read(uint32_t size, uint8_t* destination) {
    if (file_ == nullptr) return 0;
    const uint32_t wanted = std::min(size, dataSize_ - position_);
    const uint32_t count = static_cast<uint32_t>(std::fread(destination, 1, wanted, file_));
    position_ += count;
    return count;
}

bool WaveFileReader::Rewind() {
    if (file_ == nullptr) return false;
    position_ = 0;
    std::clearerr(file_);
    return SeekFile(file_, static_cast<int64_t>(dataOffset_), SEEK_SET);
}

void WaveFileReader::Close() {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
    format_ = BufferFormat{};
    formatSize_ = 0;
    dataOffset_ = 0;
    dataSize_ = 0;
    position_ = 0;
}
