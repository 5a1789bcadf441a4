#include "online/transport/transfer_pace.h"

TransferPace::TransferPace(const PaceRule& rule, std::uint32_t startMs)
    : rule_(rule), startMs_(startMs) {}

bool TransferPace::Arrived(std::uint64_t bytes, std::uint32_t nowMs) {
    // The count of a window only falls between arrivals, so the emptiest
    // window ending before this arrival is the one ending just before it.
    while (!recent_.empty() && nowMs - recent_.front().atMs >= rule_.windowMs) {
        recentBytes_ -= recent_.front().bytes;
        recent_.pop_front();
    }
    bool fullWindowPassed = nowMs - startMs_ > rule_.windowMs;
    if (fullWindowPassed && recentBytes_ < rule_.minBytes) return false;
    if (bytes == 0) return true;
    recent_.push_back({nowMs, bytes});
    recentBytes_ += bytes;
    // Once the newer arrivals fill a window on their own, the oldest one
    // cannot decide any later window: every window that holds it holds them.
    while (recentBytes_ - recent_.front().bytes >= rule_.minBytes) {
        recentBytes_ -= recent_.front().bytes;
        recent_.pop_front();
    }
    return true;
}
