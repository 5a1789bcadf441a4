#include "stream/refill_failures.h"

#include <gtest/gtest.h>

TEST(RefillFailures, TheFirstIsReportedAndAFewInARowEndTheStream) {
    RefillFailures failures;
    const RefillFailures::Outcome first = failures.Failed();
    EXPECT_TRUE(first.report);
    EXPECT_FALSE(first.end);
    // A refill that succeeds between them starts the row again; none is
    // reported again.
    failures.Succeeded();
    for (uint32_t i = 1; i < RefillFailures::kInARowToEnd; ++i) {
        const RefillFailures::Outcome next = failures.Failed();
        EXPECT_FALSE(next.report);
        EXPECT_FALSE(next.end) << i;
    }
    const RefillFailures::Outcome last = failures.Failed();
    EXPECT_FALSE(last.report);
    EXPECT_TRUE(last.end);
    // The next stream reports its own first failure.
    failures.Clear();
    EXPECT_TRUE(failures.Failed().report);
}
