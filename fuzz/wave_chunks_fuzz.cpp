// Wave images of any content and size: the chunk scan must stay inside the
// image and only report chunks that lie wholly in it.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "wave_chunks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > UINT32_MAX) return 0;
    // An exact copy, so that a read past the end hits the heap's red zone.
    std::unique_ptr<uint8_t[]> image(new uint8_t[size]);
    std::memcpy(image.get(), data, size);
    WaveChunks chunks;
    const WaveScan result = ScanWaveChunks(image.get(), static_cast<uint32_t>(size), &chunks);
    if (chunks.hasFormat && uint64_t{chunks.format.offset} + chunks.format.size > size)
        std::abort();
    if (chunks.hasData && uint64_t{chunks.data.offset} + chunks.data.size > size) std::abort();
    if (result == WaveScan::kFound &&
        (!chunks.seenWave || chunks.format.size < kPcmFormatBytes || !chunks.hasData))
        std::abort();
    return 0;
}
