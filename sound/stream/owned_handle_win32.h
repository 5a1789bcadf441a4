#pragma once
// A handle of the system's (an event, a thread) that closes itself when its
// owner lets go of it, so that no path of the stream's life can leak one or
// close one twice.
#include <windows.h>

class OwnedHandle {
  public:
    OwnedHandle() = default;
    // Takes handle over; null stays empty.
    explicit OwnedHandle(HANDLE handle) : handle_(handle) {}
    ~OwnedHandle() { Close(); }
    OwnedHandle(OwnedHandle&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    OwnedHandle& operator=(OwnedHandle&& other) noexcept {
        if (this != &other) {
            Close();
            handle_ = other.handle_;
            other.handle_ = nullptr;
        }
        return *this;
    }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;

    // An unnamed event, not signalled; empty when it cannot be made.
    static OwnedHandle Event(bool manualReset) {
        return OwnedHandle(CreateEventA(nullptr, manualReset, FALSE, nullptr));
    }

    HANDLE get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }

    void Close() {
        if (handle_ != nullptr) CloseHandle(handle_);
        handle_ = nullptr;
    }
    // Lets go of the handle without closing it: a thread that could not be
    // ended may still use it, and a closed value may be given to another
    // object that such a thread must never touch.
    void Abandon() { handle_ = nullptr; }

  private:
    HANDLE handle_ = nullptr;
};
