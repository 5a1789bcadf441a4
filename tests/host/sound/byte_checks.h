#pragma once
// Checks of sample bytes for the sound tests: equality that tells where two
// runs of bytes part (not the bytes themselves), and a source read to its end.
#include <gtest/gtest.h>

#include <string>

#include "decode/pcm_source.h"

inline ::testing::AssertionResult SameBytes(const std::string& expected,
                                            const std::string& actual) {
    if (expected == actual) return ::testing::AssertionSuccess();
    size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
    return ::testing::AssertionFailure() << expected.size() << " bytes expected, " << actual.size()
                                         << " found; they differ from byte " << at;
}

// Everything source delivers from where it stands, read piece bytes at a time.
inline std::string ReadAll(PcmSource& source, uint32_t piece) {
    std::string read;
    std::string buffer(piece, '\0');
    for (;;) {
        const uint32_t count = source.Read(piece, reinterpret_cast<uint8_t*>(&buffer[0]));
        read += buffer.substr(0, count);
        if (count < piece) return read;
    }
}
