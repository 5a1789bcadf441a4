/*
 * Checks the refill helpers of a two-half stream buffer against a source built on a string.
 * FillRegion copies from a PcmSource into one region. When looping it wraps round through Rewind,
 * and after the last sound it pads with a silence byte, then reports soundBytes and ended.
 * SilenceByte, EndHalf and StepForHalf pick the pad value, the half that holds the end, and
 * whether the next half is filled, silenced or stopped.
 */
#include "stream/half_refill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// A source over the bytes of a string that counts what it is asked.
class StringSource final : public PcmSource {
  public:
    // With canRewind false, Rewind still counts the call but fails and leaves the read position
    // where it is.
    explicit StringSource(std::string bytes, bool canRewind = true)
        : bytes_(std::move(bytes)), canRewind_(canRewind) {}

    uint32_t Read(uint32_t size, uint8_t* destination) override {
        ++reads;
        // Clamps to what is left, so a read at the end returns 0, which is how the end shows: with
        // "abc" and at_ at 3, any size gives 0.
        const uint32_t count = std::min<uint32_t>(size, static_cast<uint32_t>(bytes_.size() - at_));
        std::copy(bytes_.begin() + at_, bytes_.begin() + at_ + count, destination);
        at_ += count;
        return count;
    }
    bool Rewind() override {
        ++rewinds;
        if (!canRewind_) return false;
        at_ = 0;
        return true;
    }
    uint64_t TotalBytes() const override { return bytes_.size(); }

    int reads = 0;
    int rewinds = 0;

  private:
    std::string bytes_;
    bool canRewind_;
    size_t at_ = 0;
};

struct Filled {
    std::string region;
    RegionFill fill;
};

// The region starts as '?' bytes, so any byte that FillRegion leaves unwritten shows in the
// comparison.
Filled Fill(PcmSource& source, uint32_t length, bool loop, uint8_t silence = 0) {
    std::string region(length, '?');
    const RegionFill fill =
        FillRegion(source, reinterpret_cast<uint8_t*>(&region[0]), length, loop, silence);
    return {region, fill};
}

}  // namespace

TEST(HalfRefill, ASourceLongerThanTheRegionFillsItAndGoesOn) {
    StringSource source("abcdefghij");
    Filled first = Fill(source, 4, false);
    EXPECT_EQ("abcd", first.region);
    EXPECT_EQ(4u, first.fill.soundBytes);
    EXPECT_FALSE(first.fill.ended);
    EXPECT_EQ("efgh", Fill(source, 4, false).region);
}

TEST(HalfRefill, ALoopingSourceShorterThanTheRegionWrapsInsideIt) {
    StringSource source("abc");
    Filled filled = Fill(source, 8, true);
    EXPECT_EQ("abcabcab", filled.region);
    EXPECT_FALSE(filled.fill.ended);
    // Two rewinds: one after the first "abc" and one after the second; the third pass stops after
    // "ab" and leaves the source at 'c'.
    EXPECT_EQ(2, source.rewinds);
    // The next region goes on where this one stopped.
    EXPECT_EQ("cab", Fill(source, 3, true).region);
}

TEST(HalfRefill, ASourceThatEndsLeavesSilenceAfterItsLastByte) {
    const struct {
        const char* name;
        std::string bytes;
        uint32_t alreadyRead;
        bool loop;
        bool canRewind;
        uint8_t silence;
        std::string expected;
        uint32_t soundBytes;
    } cases[] = {
        {"not looping", "abc", 0, false, true, 0, std::string("abc") + std::string(5, '\0'), 3},
        {"8-bit silence", "abc", 0, false, true, 0x80, "abc\x80\x80\x80\x80\x80", 3},
        // The previous read took the last byte: this read delivers none.
        {"ended with the last read", "abc", 3, false, true, 0, std::string(8, '\0'), 0},
        {"cannot start again", "abc", 0, true, false, 0, std::string("abc") + std::string(5, '\0'),
         3},
        {"no sound at all, looping", "", 0, true, true, 0, std::string(8, '\0'), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StringSource source(c.bytes, c.canRewind);
        std::string skipped(c.alreadyRead, '\0');
        // Reading alreadyRead bytes first puts the source at its end for the case whose earlier
        // read took the last byte. reads is reset afterwards so that this read does not count
        // against the limit of two.
        source.Read(c.alreadyRead, reinterpret_cast<uint8_t*>(&skipped[0]));
        source.reads = 0;
        Filled filled = Fill(source, 8, c.loop, c.silence);
        EXPECT_EQ(c.expected, filled.region);
        EXPECT_TRUE(filled.fill.ended);
        EXPECT_EQ(c.soundBytes, filled.fill.soundBytes);
        // A source without sound is not read round and round.
        EXPECT_LE(source.reads, 2);
    }
}

TEST(HalfRefill, ALoopingSourceThatEndedWithTheLastReadStartsAgain) {
    StringSource source("abc");
    Fill(source, 3, true);
    // The first fill took exactly "abc" without ending. This one reads nothing, rewinds and goes
    // on, giving "abc" and then "ab".
    EXPECT_EQ("abcab", Fill(source, 5, true).region);
}

TEST(HalfRefill, SilenceIsTheMiddleOfTheSampleRange) {
    EXPECT_EQ(0x80, SilenceByte(8));
    EXPECT_EQ(0x00, SilenceByte(16));
    EXPECT_EQ(0x00, SilenceByte(24));
}

// With a nonzero second argument the result is the first argument. With zero, a true third
// argument gives the other half, and false gives 0.
TEST(HalfRefill, TheEndIsInTheHalfWithTheLastSound) {
    EXPECT_EQ(1u, EndHalf(1, 100, true));
    EXPECT_EQ(0u, EndHalf(0, 100, false));
    // The previous refill took the last byte: the other half ends the sound.
    EXPECT_EQ(0u, EndHalf(1, 0, true));
    EXPECT_EQ(1u, EndHalf(0, 0, true));
    // Nothing has sounded at all.
    EXPECT_EQ(0u, EndHalf(0, 0, false));
}

// Before the end every case fills. After it, one of the last two arguments set gives kSilence, and
// both set or both clear gives kStop.
TEST(HalfRefill, AfterTheEndTheOtherHalfFallsSilentThenTheStreamStops) {
    EXPECT_EQ(HalfStep::kFill, StepForHalf(false, 0, 0));
    EXPECT_EQ(HalfStep::kFill, StepForHalf(false, 1, 0));
    EXPECT_EQ(HalfStep::kSilence, StepForHalf(true, 1, 0));
    EXPECT_EQ(HalfStep::kSilence, StepForHalf(true, 0, 1));
    EXPECT_EQ(HalfStep::kStop, StepForHalf(true, 1, 1));
    EXPECT_EQ(HalfStep::kStop, StepForHalf(true, 0, 0));
}
