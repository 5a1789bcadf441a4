#pragma once
// What every sound of one library shares: where its failures are reported,
// how a raise reaches the game, and the library-wide settings. The library
// owns one (api/sound_library_win32.h) and gives it to each sound it makes;
// a sound keeps it for its whole life.
//
// Threading: the game's thread writes and reads the settings and the raise
// handed to the game; reports may be made on any thread, and the failure mode
// is read atomically.
#include <atomic>
#include <cstdint>

#include "core/failure_report.h"
#include "core/pan_position.h"
#include "sound_api.h"

struct SoundContext {
    SoundContext() = default;
    SoundContext(const SoundContext&) = delete;
    SoundContext& operator=(const SoundContext&) = delete;

    FailureReports reports;
    // How a SoundException reaches the game: a SoundFailureMode.
    std::atomic<int32_t> failureMode{kSoundFailuresRaise};
    // The copy of a raise that the game's handler receives; a handler that
    // catches by reference holds this one until the next raise.
    SoundException raisedForGame = {};

    // Buffers made from now on keep sounding when the game's window loses the
    // focus. Off unless the game switches it on.
    bool globalFocus = false;
    // The range of x that PlayAt spreads from the left to the right speaker;
    // every sound's construction sets the default again.
    float panExtentMin = kDefaultPanExtentMin;
    float panExtentMax = kDefaultPanExtentMax;
};
