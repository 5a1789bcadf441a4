#pragma once
// Builds RIFF wave images for the sound tests.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace wave_builder {

inline std::string U32(uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> (8 * i));
    return s;
}

inline std::string U16(uint16_t v) {
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

// The 16-byte body of a PCM format chunk.
inline std::string PcmFormat(uint16_t channels, uint32_t rate, uint16_t bits) {
    const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    return U16(1) + U16(channels) + U32(rate) + U32(rate * align) + U16(align) + U16(bits);
}

inline std::string Chunk(const std::string& id, const std::string& body) {
    return id + U32(static_cast<uint32_t>(body.size())) + body;
}

// "RIFF", the size of what follows, "WAVE" and the chunks.
inline std::string Riff(const std::string& chunks) {
    return "RIFF" + U32(static_cast<uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

inline std::string PcmWave(uint16_t channels, uint32_t rate, uint16_t bits,
                           const std::string& samples) {
    return Riff(Chunk("fmt ", PcmFormat(channels, rate, bits)) + Chunk("data", samples));
}

inline std::string SetU32(std::string image, size_t at, uint32_t v) {
    image.replace(at, 4, U32(v));
    return image;
}

}  // namespace wave_builder
