#pragma once
// Builds Ogg Vorbis images for the sound tests with libvorbisenc, and the
// signals to encode.
#include <cstdint>
#include <string>
#include <vector>

namespace ogg_builder {

// Encodes interleaved 16-bit samples as one logical Ogg stream with the given
// serial number, at a quality from -0.1 to 1.0. The same input gives the
// same image.
std::string Encode(const std::vector<int16_t>& samples, int channels, int rate,
                   float quality = 0.4f, int serial = 1);

// A sweep from 200 Hz up to a quarter of the rate over its length, at half of
// full scale, with the second channel (if any) a quarter turn later: no two
// stretches of it look alike, so a gap, a repeat or a shift shows.
std::vector<int16_t> Sweep(int channels, int rate, double seconds);

// What the library's decoder decodes from image, whole.
std::string Decode(const std::string& image);

// The little-endian bytes of samples, as a buffer of them holds them.
std::string Bytes(const std::vector<int16_t>& samples);

}  // namespace ogg_builder
