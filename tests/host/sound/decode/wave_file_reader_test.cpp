/*
 * Tests WaveFileReader on RIFF WAVE images written to a temporary file. Every image in the
 * accepting and refusing tables is also checked with ScanWaveChunks in memory, so the two paths
 * agree. After Open, the reader exposes the format record, its size and the total data bytes, with
 * Read and Rewind over the data chunk. The images put chunks in unusual order and include pad
 * bytes, long foreign chunks and sizes of 0xFFFFFFFF.
 */
#include "decode/wave_file_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "byte_checks.h"
#include "core/wave_chunks.h"
#include "temp_file.h"
#include "wave_builder.h"

using namespace wave_builder;

namespace {

bool ScansInMemory(const std::string& image) {
    WaveChunks chunks;
    // Only WaveScan::kFound counts as a success; every other scan result is a refusal.
    return ScanWaveChunks(reinterpret_cast<const uint8_t*>(image.data()),
                          static_cast<uint32_t>(image.size()), &chunks) == WaveScan::kFound;
}

std::string Samples(size_t count) {
    std::string bytes(count, '\0');
    // The i / 251 term keeps the bytes from repeating every 256, so a piece read from the wrong
    // offset would differ.
    for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
    return bytes;
}

const std::string kFormat = PcmFormat(2, 44100, 16);
// 10007 bytes is not a multiple of the 4-byte frame of 2 channels of 16 bits.
const std::string kData = Samples(10007);

}  // namespace

TEST(WaveFileReader, ReadsTheDataOfFilesAsToolsLayThemOut) {
    const std::string pcmGuidTail("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    // Swaps the tag for 0xFFFE and keeps the rest of kFormat. It then appends a 22-byte extension
    // with 16 valid bits, a channel mask of 3 and sub-format 1.
    const std::string extensible =
        U16(0xFFFE) + kFormat.substr(2) + U16(22) + U16(16) + U32(3) + U16(1) + pcmGuidTail;
    // The last case stores the whole file length as the RIFF size, 8 more than the usual value,
    // and must still be read.
    const std::string plain = PcmWave(2, 44100, 16, kData);
    const struct {
        const char* name;
        std::string image;
        std::string format;
    } cases[] = {
        {"plain", plain, kFormat},
        {"text before the format",
         Riff(Chunk("LIST", "INFOISFT" + U32(8) + "tool\0\0\0\0") + Chunk("fmt ", kFormat) +
              Chunk("data", kData)),
         kFormat},
        {"data before the format", Riff(Chunk("data", kData) + Chunk("fmt ", kFormat)), kFormat},
        {"an odd chunk and its pad byte",
         Riff(Chunk("fmt ", kFormat) + Chunk("fact", "odd") + "\0" + Chunk("data", kData)),
         kFormat},
        // Longer than the window in which the file is scanned.
        {"a long chunk of another kind",
         Riff(Chunk("fmt ", kFormat) + Chunk("bext", std::string(10000, 'b')) +
              Chunk("data", kData)),
         kFormat},
        {"extensible", Riff(Chunk("fmt ", extensible) + Chunk("data", kData)), extensible},
        {"RIFF size equal to the file length",
         SetU32(plain, 4, static_cast<uint32_t>(plain.size())), kFormat},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The in-memory scan must also find the chunks, so no case can pass through the reader
        // alone.
        ASSERT_TRUE(ScansInMemory(c.image));
        TempFile file("wave_file_reader.wav", c.image);
        WaveFileReader reader;
        ASSERT_TRUE(reader.Open(file.path().c_str()));
        EXPECT_EQ(c.format, std::string(reinterpret_cast<const char*>(reader.format().bytes),
                                        c.format.size()));
        // The record holds at most kBufferFormatBytes, and formatSize reports the body's length up
        // to that bound.
        EXPECT_EQ(std::min<uint32_t>(c.format.size(), kBufferFormatBytes), reader.formatSize());
        EXPECT_EQ(kData.size(), reader.TotalBytes());
        EXPECT_TRUE(SameBytes(kData, ReadAll(reader, 1000)));
        // At the end nothing more comes, until the start again.
        uint8_t byte = 0;
        EXPECT_EQ(0u, reader.Read(1, &byte));
        ASSERT_TRUE(reader.Rewind());
        // Pieces of 7 bytes end inside frames, so each Read must resume exactly where the previous
        // one stopped.
        EXPECT_TRUE(SameBytes(kData, ReadAll(reader, 7)));
    }
}

TEST(WaveFileReader, RefusesWhatDoesNotLoadWholeEither) {
    const struct {
        const char* name;
        std::string image;
    } cases[] = {
        {"empty", ""},
        {"not a RIFF wave", "RIFF" + U32(4) + "AVI "},
        {"no sound", PcmWave(2, 44100, 16, "")},
        {"sizes of 0xFFFFFFFF, less than a frame of sound", "RIFF" + U32(0xFFFFFFFF) + "WAVE" +
                                                                Chunk("fmt ", kFormat) + "data" +
                                                                U32(0xFFFFFFFF) + "abc"},
        {"no data", Riff(Chunk("fmt ", kFormat))},
        {"format too short", Riff(Chunk("fmt ", kFormat.substr(0, 12)) + Chunk("data", kData))},
    };
    // In the 0xFFFFFFFF case only 3 data bytes follow, under one 4-byte frame, so there is nothing
    // whole to play.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ScansInMemory(c.image));
        TempFile file("wave_file_reader.wav", c.image);
        WaveFileReader reader;
        EXPECT_FALSE(reader.Open(file.path().c_str()));
        // A refused reader stays closed and reports no data bytes.
        EXPECT_FALSE(reader.IsOpen());
        EXPECT_EQ(0u, reader.TotalBytes());
    }
    WaveFileReader reader;
    EXPECT_FALSE(reader.Open("/nonexistent/folder/sound.wav"));
    EXPECT_FALSE(reader.Open(nullptr));
    // Rewind on a reader with nothing open returns false.
    EXPECT_FALSE(reader.Rewind());
}

TEST(WaveFileReader, ReadsAFileWrittenWithoutSizesToItsEndInWholeFrames) {
    // As ffmpeg writes to a pipe: the sizes stay 0xFFFFFFFF. The last of the
    // 10007 bytes are not a whole frame of 4.
    const std::string piped = "RIFF" + U32(0xFFFFFFFF) + "WAVE" + Chunk("fmt ", kFormat) + "data" +
                              U32(0xFFFFFFFF) + kData;
    TempFile file("wave_file_reader.wav", piped);
    WaveFileReader reader;
    ASSERT_TRUE(reader.Open(file.path().c_str()));
    // The data runs to the end of the file and is cut to whole frames: 2501 frames of 4 bytes make
    // 10004, and the last 3 bytes are dropped.
    EXPECT_EQ(10004u, reader.TotalBytes());
    EXPECT_TRUE(SameBytes(kData.substr(0, 10004), ReadAll(reader, 1000)));
}

TEST(WaveFileReader, OpeningAgainClosesTheFileBefore) {
    TempFile first("wave_file_reader.wav", PcmWave(1, 8000, 8, "first"));
    WaveFileReader reader;
    ASSERT_TRUE(reader.Open(first.path().c_str()));
    // The second Open replaces the first, so the data is read once, from its start.
    ASSERT_TRUE(reader.Open(first.path().c_str()));
    EXPECT_EQ("first", ReadAll(reader, 64));
    reader.Close();
    EXPECT_FALSE(reader.IsOpen());
    uint8_t byte = 0;
    // After Close, Read gives 0.
    EXPECT_EQ(0u, reader.Read(1, &byte));
}
