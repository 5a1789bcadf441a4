// The platform-free work of the sound library: the chunk scan of a large wave
// image and the level meter's arithmetic.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/sample_level.h"
#include "wave_builder.h"
#include "core/wave_chunks.h"

namespace {

constexpr uint32_t kTenMegabytes = 10 * 1024 * 1024;

void BM_ScanWaveChunks10MB(benchmark::State& state) {
    const std::string image =
        wave_builder::PcmWave(2, 44100, 16, std::string(kTenMegabytes, '\x01'));
    // ScanWaveChunks takes unsigned bytes, so the string's data is cast in place without a copy.
    const auto* bytes = reinterpret_cast<const uint8_t*>(image.data());
    for (auto _ : state) {
        // A fresh WaveChunks each round, so no scan starts from the last one's results.
        WaveChunks chunks;
        benchmark::DoNotOptimize(
            ScanWaveChunks(bytes, static_cast<uint32_t>(image.size()), &chunks));
    }
}
BENCHMARK(BM_ScanWaveChunks10MB);

void BM_SampleLevel(benchmark::State& state) {
    std::vector<uint8_t> samples(176400, 0x40);
    LevelQuery query{};
    query.samples = samples.data();
    query.sampleBytes = samples.size();
    query.bufferBytes = static_cast<uint32_t>(samples.size());
    query.samplesPerSec = 44100;
    query.bitsPerSample = 16;
    query.msAhead = 10;
    uint32_t cursor = 0;
    for (auto _ : state) {
        query.playCursor = cursor;
        // The cursor steps 882 bytes and wraps below 170000, so it stays inside the 176400-byte
        // buffer and each call reads from a new place. For example, 169344 + 882 = 170226 wraps to
        // 226.
        cursor = (cursor + 882) % 170000;
        // DoNotOptimize keeps the result, so the measured call is not dropped.
        benchmark::DoNotOptimize(SampleLevel(query));
    }
}
BENCHMARK(BM_SampleLevel);

}  // namespace
