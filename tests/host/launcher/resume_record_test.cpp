/*
 * Covers the resume record's text round trip, the choice of If-Range validator, the text of the
 * Range and If-Range headers, and the check that a Content-Range answer continues exactly where
 * the kept part ends.
 */
#include "online/transport/resume_record.h"

#include <gtest/gtest.h>

namespace {

TEST(ResumeRecord, ReadsBackWhatItWrote) {
    ResumeRecord record{"http://a.example/update.exe", "\"5f3-1a2b\"", 52428800};
    std::string text = FormatResumeRecord(record);
    EXPECT_EQ(text, "http://a.example/update.exe\n\"5f3-1a2b\"\n52428800\n");
    ResumeRecord read;
    ASSERT_TRUE(ParseResumeRecord(text, read));
    EXPECT_EQ(read.url, record.url);
    EXPECT_EQ(read.validator, record.validator);
    EXPECT_EQ(read.total, record.total);
    // Each text here is refused: an empty text, a missing total, a total that is not a number, an
    // empty validator or URL, text after the last line end, and a total of 4294967296 (2^32).
    for (const char* bad :
         {"", "http://a/x\n\"v\"\n", "http://a/x\n\"v\"\n12x\n", "http://a/x\n\n12\n",
          "\n\"v\"\n12\n", "http://a/x\n\"v\"\n12\nmore", "http://a/x\n\"v\"\n4294967296\n"})
        EXPECT_FALSE(ParseResumeRecord(bad, read)) << bad;
}

TEST(ResumeRecord, IfRangeNamesAStrongTagOrTheDate) {
    const char* date = "Tue, 01 Oct 2024 10:00:00 GMT";
    EXPECT_EQ(ChooseValidator("\"abc\"", date), "\"abc\"");
    EXPECT_EQ(ChooseValidator("W/\"abc\"", date), date);  // a weak tag may not be used
    EXPECT_EQ(ChooseValidator("", date), date);
    EXPECT_EQ(ChooseValidator("W/\"abc\"", ""), "");
    // A tag that contains CR LF is not used either, so the empty date is chosen.
    EXPECT_EQ(ChooseValidator("\"a\r\nX: y\"", ""), "");
    EXPECT_EQ(RangeHeaders(1000, "\"abc\""), "Range: bytes=1000-\r\nIf-Range: \"abc\"\r\n");
}

TEST(ResumeRecord, TheRestMustStartWhereThePartEnds) {
    struct Case {
        const char* range;
        bool continues;
    } cases[] = {
        {"bytes 400-999/1000", true},  {"BYTES 400-999/1000", true},
        {"bytes 399-999/1000", false}, {"bytes 400-998/1000", false},
        {"bytes 400-999/1001", false}, {"bytes 400-999/*", false},
        {"bytes */1000", false},       {"bytes 400-999", false},
        {"items 400-999/1000", false}, {"", false},
    };
    // With 400 bytes kept out of 1000, a range continues only if it starts at 400, ends at 999 and
    // names a total of 1000. The unit word is matched without regard to case.
    for (const Case& c : cases)
        EXPECT_EQ(ContinuesAfter(c.range, 400, 1000), c.continues) << c.range;
}

}  // namespace
