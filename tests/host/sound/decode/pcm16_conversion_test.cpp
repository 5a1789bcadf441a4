/*
 * Tests the conversion of planar float samples into interleaved signed 16-bit samples, both
 * directly and against libvorbisfile's own 16-bit read. Converted gives ConvertToPcm16 one pointer
 * per channel and a frame count, then reads back the interleaved buffer it fills. ReadByLibrary
 * decodes an in-memory Ogg image through ov_read. The last test can therefore require the
 * decoder's bytes to equal the library's exactly, including where the sound clips.
 */
#include "decode/pcm16_conversion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include "byte_checks.h"
#include "decode/vorbis_decoder.h"
#include "ogg_builder.h"

namespace {

// The 16-bit samples of ConvertToPcm16 for the channels given.
std::vector<int16_t> Converted(const std::vector<std::vector<float>>& channels) {
    std::vector<const float*> pointers;
    for (const auto& channel : channels) pointers.push_back(channel.data());
    // Every channel must hold as many samples as the first, because the frame count is taken from
    // channel 0 alone.
    const uint32_t frames = static_cast<uint32_t>(channels[0].size());
    std::vector<int16_t> out(frames * channels.size());
    ConvertToPcm16(pointers.data(), static_cast<uint32_t>(channels.size()), frames,
                   reinterpret_cast<uint8_t*>(out.data()));
    return out;
}

// What libvorbisfile's own 16-bit read decodes from image.
std::string ReadByLibrary(const std::string& image) {
    // The read callback's state: the image and how far into it reading has got.
    struct Memory {
        const std::string* bytes;
        size_t position;
    } memory = {&image, 0};
    // Only a read callback is given; without a seek callback the library treats the image as a
    // stream it cannot seek.
    const ov_callbacks callbacks = {
        [](void* destination, size_t size, size_t count, void* source) -> size_t {
            Memory& m = *static_cast<Memory*>(source);
            // The callback copies whole items only. With 10 bytes left and an item size of 4, it
            // copies two items and leaves the last 2 bytes for the next call.
            const size_t items = std::min(count, (m.bytes->size() - m.position) / size);
            std::memcpy(destination, m.bytes->data() + m.position, items * size);
            m.position += items * size;
            return items;
        },
        nullptr, nullptr, nullptr};
    OggVorbis_File file;
    EXPECT_EQ(0, ov_open_callbacks(&memory, &file, nullptr, 0, callbacks));
    std::string pcm;
    char piece[4096];
    int link = 0;
    // The arguments ask for little-endian, 2-byte, signed samples. A return of 0 ends the stream,
    // and a negative return also stops the loop.
    for (long got; (got = ov_read(&file, piece, sizeof piece, 0, 2, 1, &link)) > 0;) {
        pcm.append(piece, static_cast<size_t>(got));
    }
    ov_clear(&file);
    return pcm;
}

}  // namespace

TEST(Pcm16Conversion, RoundsHalvesToEvenAndHoldsTheRangeAsTheLibraryDoes) {
    // One step is one unit of the 16-bit output, so a sample of k * step converts to k. Half steps
    // show the rounding: 1.5 and 2.5 steps both give 2.
    const float step = 1.0f / 32768;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    const struct {
        float sample;
        int16_t expected;
    } cases[] = {
        {0.0f, 0},
        {0.5f * step, 0},
        {1.5f * step, 2},
        {2.5f * step, 2},
        {-0.5f * step, 0},
        {-1.5f * step, -2},
        {0.25f, 8192},
        {1.0f, 32767},
        {-1.0f, -32768},
        {1.5f, 32767},
        {-1.5f, -32768},
        {65535.0f, 32767},
        // No 32-bit integer holds these: the library's read gives -32768.
        {1e10f, -32768},
        {infinity, -32768},
        {-infinity, -32768},
        {nan, -32768},
    };
    // Every case as the first sample of each of 11 frames (eight converted
    // together, three one by one), of one, two and three channels.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sample);
        for (size_t channels = 1; channels <= 3; ++channels) {
            for (size_t at = 0; at < 11; ++at) {
                std::vector<std::vector<float>> input(channels, std::vector<float>(11, 0.0f));
                // The value goes in the last channel, so its output index is at * channels +
                // channels - 1. For example, frame 4 of 3 channels lands at 14.
                input[channels - 1][at] = c.sample;
                const std::vector<int16_t> out = Converted(input);
                EXPECT_EQ(c.expected, out[at * channels + channels - 1])
                    << channels << " channels, frame " << at;
            }
        }
    }
}

TEST(Pcm16Conversion, InterleavesTheChannelsFrameByFrame) {
    // 19 frames leave a remainder of three past two groups of eight.
    for (size_t channels = 1; channels <= 6; ++channels) {
        std::vector<std::vector<float>> input(channels, std::vector<float>(19));
        std::vector<int16_t> expected;
        for (size_t frame = 0; frame < 19; ++frame) {
            for (size_t c = 0; c < channels; ++c) {
                // Values up to 1805 divided by 32768 are exact in a float, so scaling back must
                // give the same integer. Any mixing of frames or channels therefore shows.
                const int16_t value = static_cast<int16_t>(100 * frame + c);
                input[c][frame] = value / 32768.0f;
                expected.push_back(value);
            }
        }
        EXPECT_EQ(expected, Converted(input)) << channels << " channels";
    }
}

TEST(Pcm16Conversion, TheDecoderGivesTheBytesOfTheLibrarysOwnReadAlsoWhereTheSoundClips) {
    for (int channels : {1, 2, 3}) {
        SCOPED_TRACE(std::to_string(channels) + " channels");
        // A full-scale square wave: decoded, it overshoots full scale.
        std::vector<int16_t> square(static_cast<size_t>(22050 * channels));
        for (size_t i = 0; i < square.size(); ++i) {
            // i / channels is the frame index, so all channels of a frame share a value. The wave
            // spends 50 frames at full positive scale, then 50 at full negative scale.
            square[i] = (i / channels / 50) % 2 == 0 ? 32767 : -32768;
        }
        const std::string clipped = ogg_builder::Encode(square, channels, 22050);
        const std::string byLibrary = ReadByLibrary(clipped);
        const int16_t* samples = reinterpret_cast<const int16_t*>(byLibrary.data());
        size_t held = 0;
        for (size_t i = 0; i < byLibrary.size() / 2; ++i) {
            held += samples[i] == 32767 || samples[i] == -32768;
        }
        // More than 100 samples pinned at either extreme shows the decode really clipped, so the
        // comparison that follows covers clipping.
        EXPECT_GT(held, 100u);
        EXPECT_TRUE(SameBytes(byLibrary, ogg_builder::Decode(clipped)));

        // A half-scale sweep covers the ordinary, unclipped case.
        const std::string sweep =
            ogg_builder::Encode(ogg_builder::Sweep(channels, 44100, 0.4), channels, 44100);
        EXPECT_TRUE(SameBytes(ReadByLibrary(sweep), ogg_builder::Decode(sweep)));
    }
}
