// One decode of an Ogg Vorbis file through VorbisDecoder, as sound.dll is
// built (a Windows program, run under Wine by bench/vorbis_decode_bench.sh,
// which times oggdec on the same file between two runs of this one).
//
// usage: vorbis_decode_bench.exe CLIP.ogg [REFERENCE.wav]
// Prints two times, each of one decode from opening the file to its end:
// - "discarded": the PCM read a piece at a time into one buffer and dropped,
//   the work of oggdec writing to /dev/null;
// - "whole": the PCM decoded into one block, as a sound decoded whole is
//   (DecodedBlock).
// With the reference (what oggdec decoded), also how many samples of the
// whole decode differ from it and by how much.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "decode/decoded_block.h"
#include "decode/vorbis_decoder.h"
#include "wall_clock.h"

namespace {

// oggdec reads 4096 bytes at a time from libvorbisfile.
constexpr uint32_t kPiece = 4096;

uint64_t DecodeDiscarded(const char* path) {
    VorbisDecoder decoder;
    decoder.Open(path);
    decoder.Prepare();
    uint8_t piece[kPiece];
    uint64_t total = 0;
    for (uint32_t got; (got = decoder.Read(kPiece, piece)) > 0;) total += got;
    return total;
}

std::string DecodeWhole(const char* path) {
    VorbisDecoder decoder;
    decoder.Open(path);
    decoder.Prepare();
    DecodedBlock block;
    if (!block.DecodeAll(decoder)) return std::string();
    const uint32_t length = block.length();
    const std::unique_ptr<uint8_t[]> bytes(block.release());
    return bytes ? std::string(reinterpret_cast<const char*>(bytes.get()), length) : std::string();
}

// The data chunk of a wave file (oggdec writes a plain one).
std::string WaveData(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return std::string();
    std::string bytes;
    char block[65536];
    size_t got;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) bytes.append(block, got);
    std::fclose(file);
    for (size_t at = 12; at + 8 <= bytes.size();) {
        uint32_t size = 0;
        std::memcpy(&size, bytes.data() + at + 4, 4);
        if (bytes.compare(at, 4, "data") == 0) return bytes.substr(at + 8, size);
        at += 8 + size + (size & 1);
    }
    return std::string();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: vorbis_decode_bench.exe CLIP.ogg [REFERENCE.wav]\n");
        return 2;
    }
    double start = Now();
    const uint64_t discarded = DecodeDiscarded(argv[1]);
    const double discardedTime = Now() - start;
    start = Now();
    const std::string pcm = DecodeWhole(argv[1]);
    const double wholeTime = Now() - start;
    std::printf("discarded: %.4f s for %llu bytes\n", discardedTime,
                static_cast<unsigned long long>(discarded));
    std::printf("whole: %.4f s for %zu bytes\n", wholeTime, pcm.size());
    if (argc > 2) {
        const std::string reference = WaveData(argv[2]);
        const size_t samples = std::min(pcm.size(), reference.size()) / 2;
        const int16_t* ours = reinterpret_cast<const int16_t*>(pcm.data());
        const int16_t* theirs = reinterpret_cast<const int16_t*>(reference.data());
        size_t byOne = 0;
        size_t byMore = 0;
        for (size_t i = 0; i < samples; ++i) {
            const int apart = std::abs(ours[i] - theirs[i]);
            byOne += apart == 1;
            byMore += apart > 1;
        }
        std::printf(
            "against oggdec's samples: %zu of %zu apart by one step, %zu by more; "
            "lengths %zu and %zu bytes\n",
            byOne, samples, byMore, pcm.size(), reference.size());
    }
    return 0;
}
