/*
 * Keeps the handshake for one call as a state under one mutex. The caller's thread moves it from
 * idle to pending and back. The reporting thread only moves it from pending to completed, and the
 * condition variable wakes a waiter when that happens.
 */
#include "online/transport/async_call.h"

bool AsyncCall::Begin() {
    std::lock_guard<std::mutex> guard(lock_);
    // Abandoned is final: no method leaves it, so after a give-up Begin fails for good.
    if (state_ == CallState::pending || state_ == CallState::abandoned) return false;
    state_ = CallState::pending;
    return true;
}

void AsyncCall::Settle() {
    std::lock_guard<std::mutex> guard(lock_);
    if (state_ == CallState::pending) state_ = CallState::idle;
}

bool AsyncCall::WaitFor(std::chrono::milliseconds slice) {
    std::unique_lock<std::mutex> guard(lock_);
    return completed_.wait_for(guard, slice, [this] { return state_ == CallState::completed; });
}

CallResult AsyncCall::Take() {
    std::lock_guard<std::mutex> guard(lock_);
    if (state_ == CallState::completed) state_ = CallState::idle;
    return result_;
}

void AsyncCall::Abandon() {
    std::lock_guard<std::mutex> guard(lock_);
    if (state_ == CallState::pending) state_ = CallState::abandoned;
}

void AsyncCall::Complete(const CallResult& result) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (state_ != CallState::pending) return;
        result_ = result;
        state_ = CallState::completed;
    }
    // The notify comes after the lock is released, so woken waiters do not block on it at once.
    completed_.notify_all();
}

CallState AsyncCall::state() const {
    std::lock_guard<std::mutex> guard(lock_);
    return state_;
}

Awaited AwaitCall(AsyncCall& call, const std::function<bool()>& onTime,
                  std::chrono::milliseconds slice) {
    for (;;) {
        // A zero wait looks once, so a call that completed before the first onTime is counted
        // without asking.
        if (call.WaitFor(std::chrono::milliseconds(0))) return Awaited::completed;
        if (!onTime()) {
            call.Abandon();
            // The completion may have come between the two looks: it counts.
            return call.state() == CallState::completed ? Awaited::completed : Awaited::late;
        }
        if (call.WaitFor(slice)) return Awaited::completed;
    }
}
