// Ogg Vorbis images of any content and size, opened from memory and read to
// their end in pieces of changing size, then read again after a rewind (and
// the question whether it has any sound). The
// decoder must stay inside the image, end every read, and hand out no more
// bytes than were asked for.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "decode/vorbis_decoder.h"

namespace {

// Reads to the end (or a bound), in pieces whose sizes come from seed.
uint64_t ReadToTheEnd(VorbisDecoder& decoder, uint8_t seed) {
    // A guard byte past the piece shows a read that writes beyond it.
    std::vector<uint8_t> piece(8193);
    uint64_t total = 0;
    for (int reads = 0; reads < 4096; ++reads) {
        const uint32_t size = 1 + (seed * 131u + reads * 977u) % 8192;
        piece[size] = 0xA5;
        const uint32_t count = decoder.Read(size, piece.data());
        if (count > size || piece[size] != 0xA5) std::abort();
        total += count;
        if (count < size) break;
    }
    return total;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > UINT32_MAX) return 0;
    // An exact copy, so that a read past the end hits the heap's red zone.
    std::unique_ptr<uint8_t[]> image(new uint8_t[size]);
    if (size != 0) std::memcpy(image.get(), data, size);
    VorbisDecoder decoder;
    try {
        decoder.OpenFromMemory(image.get(), static_cast<uint32_t>(size));
    } catch (const VorbisOpenError&) {
        return 0;
    }
    decoder.Prepare();
    const VorbisInformation info = decoder.Information();
    if (info.channels < 1 || info.channels > 255 || info.rate < 1) std::abort();
    const uint8_t seed = size != 0 ? data[size / 2] : 0;
    const uint64_t first = ReadToTheEnd(decoder, seed);
    // Again from the start, after asking whether there is any sound: the
    // answer is what the first read found, and asking loses nothing.
    if (decoder.Rewind() &&
        (decoder.HasSound() != (first != 0) || ReadToTheEnd(decoder, seed + 1) != first)) {
        std::abort();
    }
    decoder.Close();
    return 0;
}
