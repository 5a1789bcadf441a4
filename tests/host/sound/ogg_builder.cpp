/*
 * Builds test input for the Vorbis tests. Encode turns interleaved 16-bit samples into an Ogg
 * Vorbis image in memory through libvorbisenc and libogg, and Sweep makes a chirp to encode.
 * Decode reads an image back through VorbisDecoder, and Bytes lays samples out as the
 * little-endian bytes a decoder returns. Encode puts the three header packets on pages of their
 * own, then feeds the sound in chunks of 1024 frames. Writing a count of 0 ends the stream.
 */
#include "ogg_builder.h"

#include <vorbis/vorbisenc.h>

#include "decode/vorbis_decoder.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace ogg_builder {

namespace {

// libogg keeps a page's header and body in separate buffers, and the page is the header followed
// by the body.
void Append(std::string& image, const ogg_page& page) {
    image.append(reinterpret_cast<const char*>(page.header), page.header_len);
    image.append(reinterpret_cast<const char*>(page.body), page.body_len);
}

}  // namespace

std::string Encode(const std::vector<int16_t>& samples, int channels, int rate, float quality,
                   int serial) {
    vorbis_info info;
    vorbis_info_init(&info);
    // On refusal only info has been set up, so it alone is cleared before the throw.
    if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
        vorbis_info_clear(&info);
        throw std::invalid_argument("the encoder refuses this format");
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);

    std::string image;
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    // Flushing forces the headers onto pages of their own, ahead of any page of sound.
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) Append(image, page);

    const size_t frames = samples.size() / channels;
    constexpr size_t kChunk = 1024;
    for (size_t at = 0;; at += kChunk) {
        // With 2500 frames the chunks are 1024, 1024 and 452, then a count of 0 ends the sound.
        // With no samples, the count is 0 at once.
        const size_t count = at < frames ? std::min(kChunk, frames - at) : 0;
        if (count != 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (size_t i = 0; i < count; ++i) {
                for (int c = 0; c < channels; ++c) {
                    // Deinterleaves into the encoder's per-channel buffers, scaling so that -32768
                    // becomes -1.0.
                    buffer[c][i] = samples[(at + i) * channels + c] / 32768.0f;
                }
            }
        }
        // A count of 0 marks the end of the sound.
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        // Each analysed block can yield packets, and each packet can complete pages, which are
        // appended as they fill.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) Append(image, page);
            }
        }
        // The loop stops only after the 0 count has been written and its last blocks drained.
        if (count == 0) break;
    }
    while (ogg_stream_flush(&stream, &page) != 0) Append(image, page);

    // The state is cleared in the reverse order of its setup.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return image;
}

std::vector<int16_t> Sweep(int channels, int rate, double seconds) {
    constexpr double kPi = 3.14159265358979323846;
    // The frame count is truncated: 0.3 s at 22050 gives 6615.
    const size_t frames = static_cast<size_t>(seconds * rate);
    const double low = 200.0;
    // The frequency rises linearly from 200 Hz to a quarter of the rate, for example 11025 Hz at
    // 44100.
    const double high = rate / 4.0;
    std::vector<int16_t> samples(frames * channels);
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        // The phase of a linear sweep: the integral of its frequency.
        const double phase = 2 * kPi * (low * t + (high - low) * t * t / (2 * seconds));
        for (int c = 0; c < channels; ++c) {
            // An amplitude of 16384 is half of full scale. Each channel is shifted a quarter cycle
            // from the one before, so the channels differ.
            samples[i * channels + c] = static_cast<int16_t>(16384 * std::sin(phase + c * kPi / 2));
        }
    }
    return samples;
}

std::string Decode(const std::string& image) {
    VorbisDecoder decoder;
    decoder.OpenFromMemory(image.data(), static_cast<uint32_t>(image.size()));
    decoder.Prepare();
    // TotalBytes sizes the buffer for a single Read, and the string is cut to what that Read
    // returns.
    std::string pcm(static_cast<size_t>(decoder.TotalBytes()), '\0');
    pcm.resize(
        decoder.Read(static_cast<uint32_t>(pcm.size()), reinterpret_cast<uint8_t*>(&pcm[0])));
    return pcm;
}

std::string Bytes(const std::vector<int16_t>& samples) {
    std::string bytes(samples.size() * 2, '\0');
    for (size_t i = 0; i < samples.size(); ++i) {
        // Low byte first, whatever the host's byte order.
        bytes[2 * i] = static_cast<char>(samples[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>((samples[i] >> 8) & 0xFF);
    }
    return bytes;
}

}  // namespace ogg_builder
