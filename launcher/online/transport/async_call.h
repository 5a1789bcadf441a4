#pragma once
// One asynchronous call at a time, awaited under a deadline.
//
// Threading: the caller's thread begins a call, waits for it and, when the
// deadline passes first, abandons it; the thread of the layer that runs the
// call (any thread, also the caller's own) reports its completion. The state
// below is the whole handshake, kept under one lock: a completion counts
// only for the call that is pending, so one that comes after the give-up, or
// one for which no call was begun, changes nothing.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

enum class CallState {
    idle,       // no call under way: begin one
    pending,    // begun, not yet complete
    completed,  // complete; its result waits to be taken
    abandoned,  // the caller gave it up: its completion, if any comes, is dropped
};

// What the layer that ran the call reports with its completion.
struct CallResult {
    std::uintptr_t result = 0;  // nonzero for success (or a count, as the call defines)
    std::uint32_t error = 0;    // the layer's error code when result is 0
};

class AsyncCall {
  public:
    // On the caller's thread, before the call is issued: idle or completed
    // becomes pending. False when a call is still pending or was abandoned.
    bool Begin();
    // On the caller's thread, when the call finished at once and will not
    // report: pending becomes idle.
    void Settle();
    // On the caller's thread: waits up to slice for the completion. True when
    // the call is complete (its result can be taken).
    bool WaitFor(std::chrono::milliseconds slice);
    // On the caller's thread, once complete: the result; the call becomes idle.
    CallResult Take();
    // On the caller's thread: a pending call is given up for good.
    void Abandon();

    // On any thread: the call's completion.
    void Complete(const CallResult& result);

    CallState state() const;

  private:
    mutable std::mutex lock_;
    std::condition_variable completed_;
    CallState state_ = CallState::idle;
    CallResult result_;
};

enum class Awaited {
    completed,  // the result can be taken
    late,       // onTime said no before the completion came: the call is abandoned
};

// Waits for call, asking onTime every slice (and once before the first wait)
// whether waiting may go on. A call that completes in time is completed even
// when onTime would say no afterwards.
Awaited AwaitCall(AsyncCall& call, const std::function<bool()>& onTime,
                  std::chrono::milliseconds slice);
