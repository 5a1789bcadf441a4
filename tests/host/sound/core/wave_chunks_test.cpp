#include "core/wave_chunks.h"

#include <gtest/gtest.h>

#include <string>

#include "wave_builder.h"

using namespace wave_builder;

namespace {

WaveScan Scan(const std::string& image, WaveChunks* chunks, bool withSize = true) {
    return ScanWaveChunks(reinterpret_cast<const uint8_t*>(image.data()),
                          withSize ? static_cast<uint32_t>(image.size()) : 0, chunks);
}

std::string Body(const std::string& image, const WaveChunk& chunk) {
    return image.substr(chunk.offset, chunk.size);
}

const std::string kSamples = "\x01\x02\x03\x04\x05\x06\x07\x08";
const std::string kFormat = PcmFormat(2, 44100, 16);

}  // namespace

TEST(WaveChunks, FindsTheChunksInEitherOrderPastUnknownAndSkippedChunks) {
    // The skipped chunks hold patterns that would otherwise pass for headers.
    const std::string decoy = Chunk("data", "zz") + Chunk("fmt ", "yyyy");
    const std::string images[] = {
        PcmWave(2, 44100, 16, kSamples),
        Riff(Chunk("data", kSamples) + Chunk("fmt ", kFormat)),
        Riff(Chunk("LIST", "INFOtext" + decoy) + Chunk("fmt ", kFormat) +
             Chunk("JUNK", decoy + "pad") + Chunk("data", kSamples)),
        Riff(Chunk("fact", U32(4)) + Chunk("fmt ", kFormat + U16(0)) + Chunk("data", kSamples)),
        // Header patterns at the very end of recognised bodies.
        Riff(Chunk("LIST", "INFOdata") + Chunk("data", kSamples + "fmt ") + Chunk("fmt ", kFormat)),
    };
    for (const std::string& image : images) {
        for (bool withSize : {true, false}) {
            WaveChunks chunks;
            ASSERT_EQ(WaveScan::kFound, Scan(image, &chunks, withSize));
            EXPECT_EQ(kSamples, Body(image, chunks.data).substr(0, kSamples.size()));
            EXPECT_EQ(kFormat, Body(image, chunks.format).substr(0, 16));
        }
    }
}

TEST(WaveChunks, RefusesImagesThatAreNotWaves) {
    const std::string wave = PcmWave(1, 8000, 8, kSamples);
    std::string noWave = wave;
    noWave.replace(8, 4, "AVI ");
    const struct {
        const char* name;
        std::string image;
        WaveScan expected;
    } cases[] = {
        {"RIFF size 0", SetU32(wave, 4, 0), WaveScan::kNotWave},
        {"RIFF size 1", SetU32(wave, 4, 1), WaveScan::kNotWave},
        {"no WAVE", noWave, WaveScan::kNotWave},
        {"shorter than a RIFF header", std::string("RIFF\x10"), WaveScan::kNotWave},
        {"no data", Riff(Chunk("fmt ", kFormat)), WaveScan::kIncomplete},
        {"no fmt", Riff(Chunk("data", kSamples)), WaveScan::kIncomplete},
        {"fmt shorter than PCM",
         Riff(Chunk("fmt ", kFormat.substr(0, 14)) + Chunk("data", kSamples)),
         WaveScan::kFormatTooShort},
        {"data of 0 bytes",
         Riff(Chunk("fmt ", kFormat) + Chunk("data", "") + Chunk("LIST", "INFO")),
         WaveScan::kNoSamples},
    };
    for (const auto& c : cases) {
        WaveChunks chunks;
        EXPECT_EQ(c.expected, Scan(c.image, &chunks)) << c.name;
    }
}

TEST(WaveChunks, WritersQuirksGiveTheDataWhereItLies) {
    // Writers count the RIFF size short (the file's length less 12, or less
    // still), count the RIFF header in it, or leave out the pad byte after an
    // odd body. Headers are looked for inside the RIFF size; a body is taken
    // where it lies as long as it lies inside the image.
    const std::string samples(40, '\x55');
    const std::string wave = PcmWave(1, 8000, 8, samples);
    const uint32_t riffSize = static_cast<uint32_t>(wave.size() - 8);
    const std::string odd = PcmWave(1, 8000, 8, samples + "\x09");
    // An odd text chunk without its pad byte, whose text would pass for a
    // data header one byte along.
    const std::string noPad =
        Riff("bext" + U32(5) + "xdata" + Chunk("fmt ", kFormat) + Chunk("data", kSamples));
    const struct {
        const char* name;
        std::string image;
        WaveScan expected;
        uint32_t dataBytes;
    } cases[] = {
        {"RIFF size short by 4", SetU32(wave, 4, riffSize - 4), WaveScan::kFound, 40},
        {"RIFF size short by 39", SetU32(wave, 4, riffSize - 39), WaveScan::kFound, 40},
        {"RIFF size ending before the data header", SetU32(wave, 4, riffSize - 45),
         WaveScan::kIncomplete, 0},
        {"RIFF size equal to the file length", SetU32(wave, 4, riffSize + 8), WaveScan::kFound, 40},
        {"RIFF size near 4 GB", SetU32(wave, 4, 0xFFFFFFFF), WaveScan::kFound, 40},
        {"RIFF size counting a missing pad byte", SetU32(odd, 4, riffSize + 1 + 1),
         WaveScan::kFound, 41},
        {"pad byte missing after an odd chunk", noPad, WaveScan::kFound, 8},
    };
    for (const auto& c : cases) {
        WaveChunks chunks;
        EXPECT_EQ(c.expected, Scan(c.image, &chunks)) << c.name;
        EXPECT_EQ(c.dataBytes, chunks.data.size) << c.name;
    }
}

TEST(WaveChunks, NothingInsideABodyIsTakenForAHeader) {
    // A cue point names the chunk it points into ("data", then 0); a broadcast
    // wave's text may say "data" or "fmt ". Walked by their sizes, such chunks
    // are passed over whole, before and after the chunks that are used.
    const std::string cuePoint = U32(1) + U32(0) + "data" + U32(0) + U32(0) + U32(0);
    const std::string cue = Chunk("cue ", U32(1) + cuePoint);
    const std::string bext = Chunk("bext", "desc: data" + U32(2) + "fmt " + U32(4) + "end");
    const std::string images[] = {
        Riff(Chunk("fmt ", kFormat) + cue + Chunk("data", kSamples)),
        Riff(bext + Chunk("fmt ", kFormat) + Chunk("data", kSamples)),
        Riff(cue + bext + Chunk("data", kSamples) + Chunk("fmt ", kFormat)),
    };
    for (const std::string& image : images) {
        WaveChunks chunks;
        ASSERT_EQ(WaveScan::kFound, Scan(image, &chunks));
        EXPECT_EQ(kSamples, Body(image, chunks.data));
        EXPECT_EQ(kFormat, Body(image, chunks.format));
    }
}

TEST(WaveChunks, AFormatChunkThatDoesNotFitIsRefused) {
    const std::string wave = PcmWave(1, 8000, 8, kSamples);
    const size_t fmtSize = 16;
    const struct {
        const char* name;
        std::string image;
    } cases[] = {
        {"fmt size", SetU32(wave, fmtSize, 100)},
        {"fmt size near 4 GB", SetU32(wave, fmtSize, 0xFFFFFFF9)},
        {"cut inside the fmt chunk", wave.substr(0, 30)},
    };
    for (const auto& c : cases) {
        WaveChunks chunks;
        EXPECT_EQ(WaveScan::kTruncated, Scan(c.image, &chunks)) << c.name;
    }
    // A skipped chunk that runs off the end only ends the scan.
    WaveChunks chunks;
    const std::string listLast = wave + "LIST" + U32(1000) + "INFO";
    EXPECT_EQ(WaveScan::kFound,
              Scan(SetU32(listLast, 4, static_cast<uint32_t>(listLast.size() - 8)), &chunks));
    const std::string listFirst =
        Riff(Chunk("fmt ", kFormat) + "LIST" + U32(1000) + "INFO" + Chunk("data", kSamples));
    EXPECT_EQ(WaveScan::kIncomplete, Scan(listFirst, &chunks));
}

TEST(WaveChunks, ADataChunkWithoutAnEndInTheImageIsTakenToItsEndInWholeBlocks) {
    // 16-bit stereo: blocks of 4 bytes; 10 bytes of data hold 2 whole frames.
    const std::string format = Chunk("fmt ", kFormat);
    const std::string ten = "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A";
    const std::string list = Chunk("LIST", "INFOISFT" + U32(4) + "tool");
    // What a writer that cannot go back leaves: sizes of 0xFFFFFFFF.
    const std::string piped =
        "RIFF" + U32(0xFFFFFFFF) + "WAVE" + format + list + "data" + U32(0xFFFFFFFF);
    // RF64: the real sizes in the first chunk, "ds64" (RIFF size, data size,
    // sample count, table length).
    const auto rf64 = [&](uint64_t dataSize, const std::string& after) {
        const std::string ds64 = Chunk(
            "ds64", U32(0) + U32(0) + U32(static_cast<uint32_t>(dataSize)) +
                        U32(static_cast<uint32_t>(dataSize >> 32)) + U32(0) + U32(0) + U32(0));
        return "RF64" + U32(0xFFFFFFFF) + "WAVE" + ds64 + format + "data" + U32(0xFFFFFFFF) + ten +
               after;
    };
    const std::string wave = PcmWave(2, 44100, 16, kSamples);
    const struct {
        const char* name;
        std::string image;
        WaveScan expected;
        uint32_t dataBytes;
        bool cut;
    } cases[] = {
        {"data size larger than the data", SetU32(wave, 40, 9 + 4), WaveScan::kFound, 8, true},
        {"data size near 4 GB", SetU32(wave, 40, 0xFFFFFFF0), WaveScan::kFound, 8, true},
        {"cut inside a frame", wave.substr(0, wave.size() - 1), WaveScan::kFound, 4, true},
        {"written to a pipe", piped + ten, WaveScan::kFound, 8, true},
        {"written to a pipe, no frame", piped, WaveScan::kNoSamples, 0, true},
        {"written to a pipe, less than a frame", piped + "\x01\x02\x03", WaveScan::kNoSamples, 0,
         true},
        {"RF64, data size in ds64", rf64(8, list), WaveScan::kFound, 8, false},
        {"RF64, ds64 data size past the end", rf64(1000, ""), WaveScan::kFound, 8, true},
        {"RF64 written to a pipe (ds64 sizes 0)", rf64(0, ""), WaveScan::kFound, 8, true},
        {"RF64 of 4 GB", rf64(uint64_t{1} << 32, ""), WaveScan::kTooLarge, 0, false},
    };
    for (const auto& c : cases) {
        WaveChunks chunks;
        EXPECT_EQ(c.expected, Scan(c.image, &chunks)) << c.name;
        EXPECT_EQ(c.dataBytes, chunks.data.size) << c.name;
        EXPECT_EQ(c.cut, chunks.dataCut) << c.name;
        if (c.dataBytes != 0) {
            EXPECT_EQ(c.image.substr(chunks.data.offset, c.dataBytes),
                      c.image.substr(c.image.find("data") + 8, c.dataBytes))
                << c.name;
        }
    }
}

TEST(WaveChunks, WithoutASizeTheRiffSizeBoundsTheScan) {
    // The RIFF size ends the image before its data chunk: the bytes after it
    // are never looked at, so the data chunk is not found.
    const std::string head = Riff(Chunk("fmt ", kFormat));
    const std::string image = head + Chunk("data", kSamples);
    WaveChunks chunks;
    EXPECT_EQ(WaveScan::kIncomplete, Scan(image, &chunks, false));
    // A data size near 4 GB cannot wrap the offset round to the start.
    const std::string huge = Riff(Chunk("fmt ", kFormat)) + "data" + U32(0xFFFFFFF0) + kSamples;
    EXPECT_EQ(WaveScan::kTruncated,
              Scan(SetU32(huge, 4, static_cast<uint32_t>(huge.size() - 8)), &chunks, false));
}
