// Wave files of any content and size, opened from disk and read to their end
// in pieces, then again after a rewind. What is read must be exactly the data
// chunk that the scan of the same bytes in memory finds.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/wave_chunks.h"
#include "decode/wave_file_reader.h"

namespace {

std::string ReadToTheEnd(WaveFileReader& reader, uint32_t piece) {
    std::string read;
    std::vector<uint8_t> buffer(piece);
    for (;;) {
        const uint32_t count = reader.Read(piece, buffer.data());
        if (count > piece) std::abort();
        read.append(reinterpret_cast<const char*>(buffer.data()), count);
        if (count < piece) return read;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > UINT32_MAX) return 0;
    static const std::string path = "/tmp/wave_file_reader_fuzz_" + std::to_string(getpid());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    WaveChunks chunks;
    const bool inMemory =
        size != 0 && ScanWaveChunks(data, static_cast<uint32_t>(size), &chunks) == WaveScan::kFound;
    WaveFileReader reader;
    const bool opened = reader.Open(path.c_str());
    if (opened != inMemory) std::abort();
    if (opened) {
        const std::string expected(reinterpret_cast<const char*>(data) + chunks.data.offset,
                                   chunks.data.size);
        if (ReadToTheEnd(reader, 1 + size % 4093) != expected) std::abort();
        if (!reader.Rewind() || ReadToTheEnd(reader, 65536) != expected) std::abort();
    }
    reader.Close();
    std::remove(path.c_str());
    return 0;
}
