// The whole decode of an Ogg Vorbis file through VorbisDecoder, as the
// library does it (a Windows program, run under Wine by
// bench/vorbis_decode_bench.sh, which times oggdec on the same file).
//
// usage: vorbis_decode_bench.exe CLIP.ogg [REFERENCE.wav]
// Prints the median time of five decodes; with the reference (what oggdec
// decoded), how many samples differ from it and by how much.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "decode/vorbis_decoder.h"
#include "wall_clock.h"

namespace {

std::string Decode(const char* path) {
    VorbisDecoder decoder;
    decoder.Open(path);
    decoder.Prepare();
    std::string pcm(static_cast<size_t>(decoder.TotalBytes()), '\0');
    uint32_t filled = 0;
    constexpr uint32_t kPiece = 65536;
    while (filled < pcm.size()) {
        const uint32_t wanted =
            std::min<uint32_t>(kPiece, static_cast<uint32_t>(pcm.size()) - filled);
        const uint32_t got = decoder.Read(wanted, reinterpret_cast<uint8_t*>(&pcm[filled]));
        filled += got;
        if (got < wanted) break;
    }
    pcm.resize(filled);
    return pcm;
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
    std::vector<double> times;
    std::string pcm;
    for (int run = 0; run < 5; ++run) {
        const double start = Now();
        pcm = Decode(argv[1]);
        times.push_back(Now() - start);
    }
    std::printf("VorbisDecoder (sound.dll's build, under Wine): %.3f s for %zu bytes of PCM\n",
                Median(times), pcm.size());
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
            "against the reference: %zu of %zu samples apart by one step, %zu by more; "
            "lengths %zu and %zu bytes\n",
            byOne, samples, byMore, pcm.size(), reference.size());
    }
    return 0;
}
