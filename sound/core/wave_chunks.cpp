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
// Chunks of free text and of padding: the byte-wise search skips their bodies
// so that a pattern inside them is never taken for a chunk header.
constexpr uint32_t kListId = FourCc('L', 'I', 'S', 'T');
constexpr uint32_t kJunkId = FourCc('J', 'U', 'N', 'K');
// The first chunk of an RF64 image: its RIFF size, data size and sample count
// in 64 bits, for the 32-bit fields that say 0xFFFFFFFF.
constexpr uint32_t kDs64Id = FourCc('d', 's', '6', '4');
constexpr uint32_t kSizeElsewhere = 0xFFFFFFFF;
constexpr uint32_t kDs64DataSizeAt = 8;
constexpr uint32_t kDs64Bytes = 16;
// Where a format record keeps its block align.
constexpr uint32_t kBlockAlignAt = 12;

constexpr uint64_t kRiffHeaderBytes = 8;
constexpr uint64_t kFirstChunk = 12;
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

// Where the scan may look. Chunk headers are looked for inside the RIFF size
// (and the image); a chunk's body is taken where it lies, as far as the image
// goes. Writers commonly count the RIFF size a few bytes short, so the data
// chunk of a file that every player plays ends past it. Without the image's
// size, the RIFF size is the only bound there is: imageEnd is false, and a
// data chunk cannot be taken to an end that is not known.
struct ScanBounds {
    uint64_t headers;
    uint64_t bodies;
    bool imageEnd;
};

// Records the chunk of id (fmt or data) whose body starts at bodyStart.
void Record(uint32_t id, uint64_t bodyStart, uint32_t bodySize, WaveChunks* chunks) {
    const WaveChunk chunk = {static_cast<uint32_t>(bodyStart), bodySize};
    if (id == kFormatId) {
        chunks->format = chunk;
        chunks->hasFormat = true;
    } else if (id == kDataId) {
        chunks->data = chunk;
        chunks->hasData = true;
    }
}

// The size of a data chunk whose body starts at bodyStart and is size bytes
// long by its header (or by ds64): cut to the end of the image when it runs
// past it (cut is set). false when it runs past an end that is not known.
bool DataSizeInImage(uint64_t bodyStart, uint64_t size, const ScanBounds& bounds, uint64_t* inImage,
                     bool* cut) {
    *cut = bodyStart + size > bounds.bodies;
    if (*cut && !bounds.imageEnd) return false;
    *inImage = *cut ? bounds.bodies - bodyStart : size;
    return true;
}

// What the walk of the chunks ends with: a fmt and a data chunk that both
// fit; nothing it vouches for, which the byte-wise search then judges; or an
// RF64 data chunk of 4 GB or more.
enum class Walk { kFound, kSearch, kTooLarge };

// Walks the chunks from the first one by their sizes, as the format lays them
// out, so that nothing inside a body (a cue point names the chunk it points
// into; an editor's text may say "data") is ever taken for a header. An odd
// body is followed by a pad byte of 0, which some writers leave out: a byte
// that is not 0 there is already the next chunk's identifier.

Walk WalkChunks(WaveBytes& bytes, const ScanBounds& bounds, WaveChunks* chunks) {
    uint32_t form = 0;
    if (bounds.headers < kFirstChunk || !bytes.ReadU32(8, &form) || form != kWaveId) {
        return Walk::kSearch;
    }
    WaveChunks found{};
    found.seenWave = true;
    // The data size of a ds64 chunk; 0 when there is none, or when its writer
    // could not go back to fill it in.
    uint64_t ds64DataSize = 0;
    uint64_t offset = kFirstChunk;
    while (offset + kChunkHeaderBytes <= bounds.headers && !(found.hasFormat && found.hasData)) {
        uint32_t id = 0;
        uint32_t bodySize = 0;
        if (!bytes.ReadU32(offset, &id) || !bytes.ReadU32(offset + 4, &bodySize)) {
            return Walk::kSearch;
        }
        const uint64_t bodyStart = offset + kChunkHeaderBytes;
        uint64_t size = bodySize;
        if (id == kDs64Id && offset == kFirstChunk && bodySize >= kDs64Bytes) {
            uint32_t low = 0;
            uint32_t high = 0;
            if (!bytes.ReadU32(bodyStart + kDs64DataSizeAt, &low) ||
                !bytes.ReadU32(bodyStart + kDs64DataSizeAt + 4, &high)) {
                return Walk::kSearch;
            }
            ds64DataSize = static_cast<uint64_t>(high) << 32 | low;
        }
        if (id == kDataId) {
            if (bodySize == kSizeElsewhere) {
                // The size is in ds64; without it (or with 0 there, from a
                // writer that could not go back) the data runs on past any
                // end, to be cut at the image's.
                size = ds64DataSize != 0 ? ds64DataSize : UINT64_MAX - bodyStart;
                if (ds64DataSize > UINT32_MAX) return Walk::kTooLarge;
            }
            bool cut = false;
            if (!DataSizeInImage(bodyStart, size, bounds, &size, &cut)) return Walk::kSearch;
            found.dataCut = cut;
        }
        // A chunk that runs off the end: the byte-wise search judges the image.
        if (bodyStart + size > bounds.bodies) return Walk::kSearch;
        Record(id, bodyStart, static_cast<uint32_t>(size), &found);
        offset = bodyStart + size;
        uint32_t next = 0;
        if (size % 2 == 1 && (!bytes.ReadU32(offset, &next) || (next & 0xFF) == 0)) ++offset;
    }
    if (!found.hasFormat || !found.hasData) return Walk::kSearch;
    *chunks = found;
    return Walk::kFound;
}

// The byte-wise search of the chunk headers, for images whose chunks cannot be
// walked: every byte up to the RIFF size is a place to look, but the bodies
// of the chunks it knows.
WaveScan SearchChunks(WaveBytes& bytes, uint32_t limit, const ScanBounds& bounds,
                      WaveChunks* chunks) {
    for (uint64_t offset = 1; offset < limit; ++offset) {
        uint32_t id = 0;
        if (offset + 4 > bounds.headers || !bytes.ReadU32(offset, &id)) break;
        if (id == kWaveId) {
            chunks->seenWave = true;
        } else if (id == kFormatId || id == kDataId || id == kListId || id == kJunkId) {
            const bool needed = id == kFormatId || id == kDataId;
            const uint64_t bodyStart = offset + kChunkHeaderBytes;
            uint32_t bodySize = 0;
            if (bodyStart > bounds.headers || !bytes.ReadU32(offset + 4, &bodySize)) {
                if (needed) return WaveScan::kTruncated;
                break;
            }
            uint64_t size = bodySize;
            if (id == kDataId) {
                bool cut = false;
                if (!DataSizeInImage(bodyStart, size, bounds, &size, &cut)) {
                    return WaveScan::kTruncated;
                }
                chunks->dataCut = cut;
            }
            if (bodyStart + size > bounds.bodies) {
                // A skipped chunk that runs off the end hides nothing further.
                if (needed) return WaveScan::kTruncated;
                break;
            }
            Record(id, bodyStart, static_cast<uint32_t>(size), chunks);
            // Resume at the next chunk header: the last bytes of a body are no
            // more a place to look for headers than its first ones.
            offset = bodyStart + size - 1;
        }
        if (chunks->hasFormat && chunks->hasData) break;
    }
    return WaveScan::kFound;
}

// size 0: no bound but the RIFF size.
WaveScan Scan(WaveBytes& bytes, uint64_t size, WaveChunks* chunks) {
    std::memset(chunks, 0, sizeof *chunks);
    if (size != 0 && size < kRiffHeaderBytes) return WaveScan::kNotWave;
    uint32_t limit = 0;
    if (!bytes.ReadU32(4, &limit) || limit <= 1) return WaveScan::kNotWave;
    // Offsets are 64-bit so that no size field, however large, can wrap them.
    const uint64_t riffEnd = limit + kRiffHeaderBytes;
    const ScanBounds bounds = {size != 0 && size < riffEnd ? size : riffEnd,
                               size != 0 ? size : riffEnd, size != 0};
    const Walk walk = WalkChunks(bytes, bounds, chunks);
    if (walk == Walk::kTooLarge) return WaveScan::kTooLarge;
    if (walk == Walk::kSearch) {
        const WaveScan searched = SearchChunks(bytes, limit, bounds, chunks);
        if (searched != WaveScan::kFound) return searched;
    }
    if (!chunks->seenWave) return WaveScan::kNotWave;
    if (!chunks->hasFormat || !chunks->hasData) return WaveScan::kIncomplete;
    if (chunks->format.size < kPcmFormatBytes) return WaveScan::kFormatTooShort;
    // A data chunk taken to the end of the image ends with its last whole
    // block: a writer cut off mid-frame leaves part of one.
    uint32_t blockAlign = 0;
    if (chunks->dataCut && bytes.ReadU32(chunks->format.offset + kBlockAlignAt, &blockAlign) &&
        (blockAlign & 0xFFFF) != 0) {
        chunks->data.size -= chunks->data.size % (blockAlign & 0xFFFF);
    }
    if (chunks->data.size == 0) return WaveScan::kNoSamples;
    return WaveScan::kFound;
}

}  // namespace

const char* WaveScanText(WaveScan result) {
    switch (result) {
#define WAVE_SCAN_TEXT(name, text) \
    case WaveScan::name:           \
        return text;
        WAVE_SCAN_RESULTS(WAVE_SCAN_TEXT)
#undef WAVE_SCAN_TEXT
    }
    return "";
}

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
