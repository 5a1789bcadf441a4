// Wave images of any content and size: the chunk scan must stay inside the
// image and only report chunks that lie wholly in it (a data chunk cut to
// the end of the image in whole blocks), and the format check
// must read nothing outside the format chunk it is given.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/wave_chunks.h"
#include "core/wave_format.h"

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
    // A data chunk taken to the end of the image holds whole blocks.
    if (result == WaveScan::kFound && chunks.dataCut) {
        const uint32_t blockAlign =
            image[chunks.format.offset + 12] | image[chunks.format.offset + 13] << 8;
        if (blockAlign != 0 && chunks.data.size % blockAlign != 0) std::abort();
    }
    if (result == WaveScan::kFound) {
        // Its own copy again, so that the red zone sits right behind the body.
        std::unique_ptr<uint8_t[]> body(new uint8_t[chunks.format.size]);
        std::memcpy(body.get(), image.get() + chunks.format.offset, chunks.format.size);
        CheckWaveFormat(body.get(), chunks.format.size);
    }
    return 0;
}
