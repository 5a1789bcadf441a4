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

uint32_t ReadU32(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
           static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

}  // namespace

WaveScan ScanWaveChunks(const uint8_t* image, uint32_t size, WaveChunks* chunks) {
    std::memset(chunks, 0, sizeof *chunks);
    if (size != 0 && size < kRiffHeaderBytes) return WaveScan::kNotWave;
    const uint32_t limit = ReadU32(image + 4);
    if (limit <= 1) return WaveScan::kNotWave;
    // Offsets are 64-bit so that no size field, however large, can wrap them.
    // The scan ends at the RIFF size or at the end of the image, whichever
    // comes first: writers leave the RIFF size one pad byte long or count the
    // RIFF header in it, and such files are whole where it matters.
    const uint64_t riffEnd = limit + kRiffHeaderBytes;
    const uint64_t end = size != 0 && size < riffEnd ? size : riffEnd;

    for (uint64_t offset = 1; offset < limit; ++offset) {
        if (offset + 4 > end) break;
        const uint32_t id = ReadU32(image + offset);
        if (id == kWaveId) {
            chunks->seenWave = true;
        } else if (id == kFormatId || id == kDataId || id == kListId || id == kJunkId) {
            const bool needed = id == kFormatId || id == kDataId;
            const uint64_t bodyStart = offset + kChunkHeaderBytes;
            if (bodyStart > end) {
                if (needed) return WaveScan::kTruncated;
                break;
            }
            const uint32_t bodySize = ReadU32(image + offset + 4);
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
