#include "core/wave_chunks.h"

#include <cstring>

namespace {

constexpr uint32_t FourCc(char a, char b, char c, char d) {
    return static_cast<uint32_t>(static_cast<uint8_t>(a)) |
           static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24;
}

constexpr uint32_t kWaveId = FourCc('W', 'A', 'V', 'E');
constexpr uint32_t kFormatId = FourCc('f', 'm', 't', ' ');
constexpr uint32_t kDataId = FourCc('d', 'a', 't', 'a');
// Chunks of free text and of padding: their bodies are skipped so that a
// pattern inside them is never taken for a chunk header.
constexpr uint32_t kListId = FourCc('L', 'I', 'S', 'T');
constexpr uint32_t kJunkId = FourCc('J', 'U', 'N', 'K');

constexpr uint64_t kRiffHeaderBytes = 8;
constexpr uint64_t kChunkHeaderBytes = 8;

uint32_t LittleEndianU32(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
           static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

// An image in memory; with size 0 the caller vouches for every byte the scan
// reads.
class MemoryBytes final : public WaveBytes {
  public:
    MemoryBytes(const uint8_t* image, uint64_t size) : image_(image), size_(size) {}
    bool ReadU32(uint64_t offset, uint32_t* value) override {
        if (size_ != 0 && offset + 4 > size_) return false;
        *value = LittleEndianU32(image_ + offset);
        return true;
    }

  private:
    const uint8_t* image_;
    uint64_t size_;
};

// size 0: no bound but the RIFF size.
WaveScan Scan(WaveBytes& bytes, uint64_t size, WaveChunks* chunks) {
    std::memset(chunks, 0, sizeof *chunks);
    if (size != 0 && size < kRiffHeaderBytes) return WaveScan::kNotWave;
    uint32_t limit = 0;
    if (!bytes.ReadU32(4, &limit) || limit <= 1) return WaveScan::kNotWave;
    // Offsets are 64-bit so that no size field, however large, can wrap them.
    // The scan ends at the RIFF size or at the end of the image, whichever
    // comes first: writers leave the RIFF size one pad byte long or count the
    // RIFF header in it, and such files are whole where it matters.
    const uint64_t riffEnd = limit + kRiffHeaderBytes;
    const uint64_t end = size != 0 && size < riffEnd ? size : riffEnd;

    for (uint64_t offset = 1; offset < limit; ++offset) {
        uint32_t id = 0;
        if (offset + 4 > end || !bytes.ReadU32(offset, &id)) break;
        if (id == kWaveId) {
            chunks->seenWave = true;
        } else if (id == kFormatId || id == kDataId || id == kListId || id == kJunkId) {
            const bool needed = id == kFormatId || id == kDataId;
            const uint64_t bodyStart = offset + kChunkHeaderBytes;
            uint32_t bodySize = 0;
            if (bodyStart > end || !bytes.ReadU32(offset + 4, &bodySize)) {
                if (needed) return WaveScan::kTruncated;
                break;
            }
            if (bodyStart + bodySize > end) {
                // A skipped chunk that runs off the end hides nothing further.
                if (needed) return WaveScan::kTruncated;
                break;
            }
            const WaveChunk chunk = {static_cast<uint32_t>(bodyStart), bodySize};
            if (id == kFormatId) {
                chunks->format = chunk;
                chunks->hasFormat = true;
            } else if (id == kDataId) {
                chunks->data = chunk;
                chunks->hasData = true;
            }
            // Resume at the next chunk header: the last bytes of a body are no
            // more a place to look for headers than its first ones.
            offset = bodyStart + bodySize - 1;
        }
        if (chunks->hasFormat && chunks->hasData) break;
    }

    if (!chunks->seenWave) return WaveScan::kNotWave;
    if (!chunks->hasFormat || !chunks->hasData) return WaveScan::kIncomplete;
    if (chunks->format.size < kPcmFormatBytes) return WaveScan::kFormatTooShort;
    return WaveScan::kFound;
}

}  // namespace

WaveScan ScanWaveChunks(const uint8_t* image, uint32_t size, WaveChunks* chunks) {
    MemoryBytes bytes(image, size);
    return Scan(bytes, size, chunks);
}

WaveScan ScanWaveChunks(WaveBytes& bytes, uint64_t size, WaveChunks* chunks) {
    if (size < kRiffHeaderBytes) {
        std::memset(chunks, 0, sizeof *chunks);
        return WaveScan::kNotWave;
    }
    return Scan(bytes, size, chunks);
}
