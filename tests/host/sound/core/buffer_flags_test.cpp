/*
 * Checks the buffer flags built from three settings: focus, 3D and streaming.
 */
#include "core/buffer_flags.h"

#include <gtest/gtest.h>

TEST(BufferFlags, EveryCombinationOfSettings) {
    const struct {
        bool focus, use3D, streaming;
        uint32_t flags;
    } cases[] = {
        {false, false, false, 0x000400E0}, {false, false, true, 0x000401E0},
        {false, true, false, 0x000600B0},  {false, true, true, 0x000601B0},
        {true, false, false, 0x000480E0},  {true, false, true, 0x000481E0},
        {true, true, false, 0x000680B0},   {true, true, true, 0x000681B0},
    };
    // The eight rows cover every combination, so each setting is checked alone and together with
    // the others.
    for (const auto& c : cases) {
        EXPECT_EQ(c.flags, BufferFlagsFor(c.focus, c.use3D, c.streaming))
            << c.focus << c.use3D << c.streaming;
    }
}
