/*
 * Counts failed refills in a row and reports only the stream's first failure.
 */
#include "stream/refill_failures.h"

RefillFailures::Outcome RefillFailures::Failed() {
    const bool first = !reported_;
    reported_ = true;
    ++inARow_;
    return {first, inARow_ >= kInARowToEnd};
}

void RefillFailures::Clear() {
    reported_ = false;
    inARow_ = 0;
}
