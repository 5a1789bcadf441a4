#include "online/transport/async_call.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using std::chrono::milliseconds;

TEST(AsyncCall, ACompletionFromAnotherThreadEndsTheWait) {
    AsyncCall call;
    ASSERT_TRUE(call.Begin());
    std::thread layer([&] { call.Complete({7, 0}); });
    EXPECT_EQ(AwaitCall(
                  call, [] { return true; }, milliseconds(10)),
              Awaited::completed);
    layer.join();
    EXPECT_EQ(call.Take().result, 7u);
    EXPECT_EQ(call.state(), CallState::idle);
    EXPECT_TRUE(call.Begin());  // the next call
}

TEST(AsyncCall, AGivenUpCallStaysGivenUp) {
    AsyncCall call;
    ASSERT_TRUE(call.Begin());
    int asked = 0;
    // Out of time at the third question.
    EXPECT_EQ(AwaitCall(
                  call, [&] { return ++asked < 3; }, milliseconds(1)),
              Awaited::late);
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(call.state(), CallState::abandoned);
    // Its completion, when the layer ends it later, is dropped, and no
    // further call can begin on it.
    call.Complete({1, 0});
    EXPECT_EQ(call.state(), CallState::abandoned);
    EXPECT_FALSE(call.Begin());
}

TEST(AsyncCall, ACompletionThatComesAsTimeRunsOutCounts) {
    AsyncCall call;
    ASSERT_TRUE(call.Begin());
    auto onTime = [&] {
        call.Complete({1, 0});
        return false;
    };
    EXPECT_EQ(AwaitCall(call, onTime, milliseconds(1)), Awaited::completed);
    EXPECT_EQ(call.Take().result, 1u);
}

TEST(AsyncCall, OnlyThePendingCallCompletes) {
    AsyncCall call;
    call.Complete({5, 0});  // for no call: dropped
    ASSERT_TRUE(call.Begin());
    EXPECT_FALSE(call.WaitFor(milliseconds(0)));
    EXPECT_FALSE(call.Begin());  // one call at a time
    call.Complete({0, 12002});
    call.Complete({9, 0});  // a second report of the same call: dropped
    ASSERT_TRUE(call.WaitFor(milliseconds(0)));
    CallResult result = call.Take();
    EXPECT_EQ(result.result, 0u);
    EXPECT_EQ(result.error, 12002u);
    // A call that finished at once reports nothing.
    ASSERT_TRUE(call.Begin());
    call.Settle();
    EXPECT_EQ(call.state(), CallState::idle);
}

}  // namespace
