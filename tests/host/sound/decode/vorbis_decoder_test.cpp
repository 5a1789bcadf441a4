/*
 * Tests VorbisDecoder on memory and file input: the stream information and totals, reads in pieces
 * of any size, rewinds, and chained, damaged, silent or foreign data. Every test that reads from
 * an opened decoder calls Prepare first. Images come from ogg_builder, whose Decode also goes
 * through VorbisDecoder, so most checks compare one decode against another of the same image.
 * Likeness compares decoded sound with the encoder's input by shape, since the coding is lossy.
 * PageOffsets lets tests remove pages from an image.
 */
#include "decode/vorbis_decoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "byte_checks.h"
#include "decode/decoded_block.h"
#include "ogg_builder.h"
#include "temp_file.h"

namespace {

// How alike two signals of 16-bit samples are: 1.0 for the same shape.
double Likeness(const std::string& a, const std::string& b) {
    // Only the shorter signal's length counts, with the byte count halved into samples.
    const size_t count = std::min(a.size(), b.size()) / 2;
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < count; ++i) {
        const double x = reinterpret_cast<const int16_t*>(a.data())[i];
        const double y = reinterpret_cast<const int16_t*>(b.data())[i];
        ab += x * y;
        aa += x * x;
        bb += y * y;
    }
    // The normalised cross-correlation: a copy scaled by any positive factor still gives 1.0, so
    // only a difference of shape lowers it.
    return ab / std::sqrt(aa * bb);
}

// The offsets of the pages of an Ogg image.
std::vector<size_t> PageOffsets(const std::string& image) {
    std::vector<size_t> offsets;
    // Each search starts one byte past the last match, so the occurrences are listed in increasing
    // order.
    for (size_t at = image.find("OggS"); at != std::string::npos; at = image.find("OggS", at + 1)) {
        offsets.push_back(at);
    }
    return offsets;
}

}  // namespace

TEST(VorbisDecoder, DecodesFilesAndImagesAlikeInPiecesOfAnySize) {
    const struct {
        int channels;
        int rate;
    } formats[] = {{2, 44100}, {1, 22050}};
    for (const auto& f : formats) {
        SCOPED_TRACE(std::to_string(f.channels) + " channels at " + std::to_string(f.rate));
        // Half a second is 22050 frames at 44100 and 11025 at 22050. TotalSamples must report that
        // frame count, and TotalTime must give 0.5.
        const std::vector<int16_t> sweep = ogg_builder::Sweep(f.channels, f.rate, 0.5);
        const std::string image = ogg_builder::Encode(sweep, f.channels, f.rate);

        VorbisDecoder decoder;
        decoder.OpenFromMemory(image.data(), static_cast<uint32_t>(image.size()));
        decoder.Prepare();
        EXPECT_EQ(f.channels, decoder.Information().channels);
        EXPECT_EQ(f.rate, decoder.Information().rate);
        EXPECT_GT(decoder.Information().nominalBitRate, 0);
        EXPECT_EQ(static_cast<int64_t>(sweep.size() / f.channels), decoder.TotalSamples());
        EXPECT_NEAR(0.5, decoder.TotalTime(), 1e-9);
        const std::string whole = ReadAll(decoder, 1 << 16);
        EXPECT_EQ(decoder.TotalBytes(), whole.size());
        // The decode is lossy, so it is compared with its input by likeness above 0.98 rather than
        // byte for byte.
        EXPECT_GT(Likeness(ogg_builder::Bytes(sweep), whole), 0.98);

        // Pieces that cut sample frames, from a file, and again after a rewind
        // in the middle.
        TempFile file("vorbis_decoder.ogg", image);
        VorbisDecoder fromFile;
        fromFile.Open(file.path().c_str());
        fromFile.Prepare();
        // 4097 is odd, so pieces end inside a 2- or 4-byte frame and the next read must resume
        // mid-frame.
        EXPECT_TRUE(SameBytes(whole, ReadAll(fromFile, 4097)));
        ASSERT_TRUE(fromFile.Rewind());
        uint8_t part[333];
        // 333 bytes, also ending mid-frame, are read before the rewind, which must bring the next
        // read back to the first byte.
        fromFile.Read(sizeof part, part);
        ASSERT_TRUE(fromFile.Rewind());
        EXPECT_TRUE(SameBytes(whole, ReadAll(fromFile, 3)));
    }
}

TEST(VorbisDecoder, OnlyTheFirstLinkOfAChainedImageIsPlayed) {
    // Different serial numbers make the concatenation a chain of two links, and the links differ
    // in channel count and rate.
    const std::string first =
        ogg_builder::Encode(ogg_builder::Sweep(1, 22050, 0.3), 1, 22050, 0.4f, 1);
    const std::string second =
        ogg_builder::Encode(ogg_builder::Sweep(2, 44100, 0.3), 2, 44100, 0.4f, 2);
    const std::string chained = first + second;
    VorbisDecoder decoder;
    decoder.OpenFromMemory(chained.data(), static_cast<uint32_t>(chained.size()));
    decoder.Prepare();
    EXPECT_EQ(1, decoder.Information().channels);
    EXPECT_EQ(22050, decoder.Information().rate);
    EXPECT_NEAR(0.3, decoder.TotalTime(), 1e-9);
    const std::string firstAlone = ogg_builder::Decode(first);
    // The totals and the bytes read must be those of the first link decoded alone, both before and
    // after a rewind.
    EXPECT_EQ(firstAlone.size(), decoder.TotalBytes());
    EXPECT_TRUE(SameBytes(firstAlone, ReadAll(decoder, 1000)));
    ASSERT_TRUE(decoder.Rewind());
    EXPECT_TRUE(SameBytes(firstAlone, ReadAll(decoder, 1 << 16)));
}

TEST(VorbisDecoder, DataThatIsNotOggVorbisIsRefusedByAnException) {
    const std::string image = ogg_builder::Encode(ogg_builder::Sweep(1, 8000, 0.2), 1, 8000);
    // Empty input, bytes with no page structure, the start of a RIFF header, and a real image cut
    // inside its headers.
    const std::string cases[] = {
        "",
        std::string(5000, '\x55'),
        "RIFF\x24\x00\x00\x00WAVEfmt ",
        image.substr(0, 100),
    };
    for (const std::string& bytes : cases) {
        VorbisDecoder decoder;
        EXPECT_THROW(decoder.OpenFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())),
                     VorbisOpenError);
        EXPECT_FALSE(decoder.IsOpen());
        uint8_t byte = 0;
        // After a refused open, Read still answers, with 0 bytes.
        EXPECT_EQ(0u, decoder.Read(1, &byte));
    }
    VorbisDecoder decoder;
    EXPECT_THROW(decoder.Open("/nonexistent/folder/music.ogg"), VorbisOpenError);
    EXPECT_THROW(decoder.OpenFromMemory(nullptr, 10), VorbisOpenError);
}

TEST(VorbisDecoder, DamageInsideTheDataIsPassedOverOrEndsTheSound) {
    // Eight seconds give enough pages that removing one leaves pages on both sides.
    const std::string image = ogg_builder::Encode(ogg_builder::Sweep(2, 44100, 8.0), 2, 44100);
    const std::string whole = ogg_builder::Decode(image);
    const std::vector<size_t> pages = PageOffsets(image);
    ASSERT_GE(pages.size(), 6u);

    // A page missing from the middle: a hole, after which the sound goes on.
    const size_t lost = pages.size() / 2;
    // Drops the whole middle page, from its own offset up to the next page's.
    const std::string holed = image.substr(0, pages[lost]) + image.substr(pages[lost + 1]);
    const std::string afterHole = ogg_builder::Decode(holed);
    EXPECT_LT(afterHole.size(), whole.size());
    // Losing one page of eight seconds must cost less than a quarter of the sound. The first 4096
    // bytes lie before the hole, so they must match.
    EXPECT_GT(afterHole.size(), whole.size() * 3 / 4);
    EXPECT_TRUE(SameBytes(whole.substr(0, 4096), afterHole.substr(0, 4096)));

    // Cut short: what is there plays, then the sound ends.
    const std::string cut = image.substr(0, image.size() * 6 / 10);
    const std::string shortened = ogg_builder::Decode(cut);
    EXPECT_LT(shortened.size(), whole.size());
    // Only the first half of what was decoded is compared with the undamaged decode.
    EXPECT_TRUE(SameBytes(whole.substr(0, shortened.size() / 2),
                          shortened.substr(0, shortened.size() / 2)));
}

TEST(VorbisDecoder, AStreamWithoutSoundOpensButHasNothingToDecodeWhole) {
    const std::string image = ogg_builder::Encode(ogg_builder::Sweep(2, 44100, 0.3), 2, 44100);
    // Its header pages: those before the first page with a granule position
    // (bytes 6 to 13 of a page) other than 0.
    std::string headers;
    for (size_t at : PageOffsets(image)) {
        // The loop stops at the first page whose granule position is not 0. headers then holds the
        // image up to the start of that page.
        if (image.compare(at + 6, 8, std::string(8, '\0')) != 0) break;
        // When no later page exists, find gives npos and substr keeps the whole image.
        headers = image.substr(0, image.find("OggS", at + 1));
    }
    ASSERT_FALSE(headers.empty());
    const struct {
        const char* name;
        std::string image;
    } silent[] = {
        {"encoded from no samples", ogg_builder::Encode({}, 2, 44100)},
        {"cut right after its headers", headers},
    };
    for (const auto& c : silent) {
        SCOPED_TRACE(c.name);
        VorbisDecoder decoder;
        decoder.OpenFromMemory(c.image.data(), static_cast<uint32_t>(c.image.size()));
        decoder.Prepare();
        EXPECT_EQ(2, decoder.Information().channels);
        // The channel count is known from the headers, yet HasSound, Read and DecodeAll all report
        // nothing to decode.
        EXPECT_FALSE(decoder.HasSound());
        uint8_t byte = 0;
        EXPECT_EQ(0u, decoder.Read(1, &byte));
        DecodedBlock block;
        EXPECT_FALSE(block.DecodeAll(decoder));
    }

    // With sound: asking decodes ahead, and loses nothing of it.
    VorbisDecoder decoder;
    decoder.OpenFromMemory(image.data(), static_cast<uint32_t>(image.size()));
    decoder.Prepare();
    ASSERT_TRUE(decoder.HasSound());
    // The second call must still see the sound the first call decoded ahead.
    ASSERT_TRUE(decoder.HasSound());
    DecodedBlock block;
    ASSERT_TRUE(block.DecodeAll(decoder));
    const uint32_t length = block.length();
    // release hands over the block's buffer, which the unique_ptr then frees as an array.
    const std::unique_ptr<uint8_t[]> bytes(block.release());
    EXPECT_TRUE(SameBytes(ogg_builder::Decode(image),
                          std::string(reinterpret_cast<const char*>(bytes.get()), length)));
}
