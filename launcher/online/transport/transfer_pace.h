#pragma once
// The pace a transfer must keep: at least minBytes received in any window of
// windowMs. A server that sends a byte now and then never stays silent long
// enough for the network layer's receive time-out, and the download dialog
// has no cancel: without this rule such a transfer would never end.
//
// Times are milliseconds of the caller's clock (any origin; differences are
// taken modulo 2^32, so a wrapping 32-bit tick count serves).
#include <cstdint>
#include <deque>

struct PaceRule {
    std::uint64_t minBytes;
    std::uint32_t windowMs;
};

// The launcher's rule: 4 KB in any 30 s.
inline constexpr PaceRule kLauncherPace = {4096, 30000};

class TransferPace {
  public:
    // The first window opens at startMs.
    TransferPace(const PaceRule& rule, std::uint32_t startMs);

    // Counts bytes that arrived at nowMs. False when some window that ended
    // before this arrival held fewer than minBytes: the transfer is too slow.
    // With 0 bytes it only asks whether the transfer is too slow by nowMs.
    bool Arrived(std::uint64_t bytes, std::uint32_t nowMs);

  private:
    struct Arrival {
        std::uint32_t atMs;
        std::uint64_t bytes;
    };
    PaceRule rule_;
    std::uint32_t startMs_;
    // The arrivals that can still count for a later window; their sum stays
    // below minBytes plus the oldest one, so there are at most minBytes of them.
    std::deque<Arrival> recent_;
    std::uint64_t recentBytes_ = 0;
};
