#pragma once
// One operation of a sound, from its call to its return, and what lets it
// outlive the game's code that its own failure reports run.
//
// A report runs code of the game's: its report callback, or its window
// procedures while the report's message box is open. That code may call the
// library and so close, load again or destroy the very sound whose operation
// reported. So each operation of a sound runs as a SoundOperation: after
// every report, and every step that may have reported, it asks Interrupted(),
// and when the sound was closed meanwhile it returns its failure value at
// once, without touching what the sound held before. A destroy asked for while
// an operation of the sound is under way closes the sound at once and frees it
// when the last of them returns (SoundLife::Destroy).
//
// An operation that the game's own exception abandons (thrown by its callback
// through the library) is never ended: a sound destroyed later is closed, and
// its memory is kept, as what the abandoned call held is.
//
// Threading: a sound's operations run on the game's thread, and its stream
// thread runs the one that ends a stream (Stop). The counts are atomic; a
// destroy ends the stream thread before it looks at them.
#include <atomic>
#include <cstdint>

#include "core/failure_report.h"
#include "core/report_sites.h"
#include "sound_api.h"

class SoundOperation;

// What a sound keeps for its operations.
class SoundLife {
  public:
    // How the sound is destroyed, as the game's Destroy (slot 0) asks, once
    // no operation of it runs.
    typedef void (*DestroyNow)(SoundBase& sound, unsigned int flags);

    SoundLife(SoundBase& sound, DestroyNow destroyNow) : sound_(sound), destroyNow_(destroyNow) {}
    SoundLife(const SoundLife&) = delete;
    SoundLife& operator=(const SoundLife&) = delete;

    // Counted by every Close of the sound.
    void Closed() { ++closes_; }
    // The sound's Destroy: closes it and destroys it now, or when its last
    // operation under way returns. A second Destroy (from the game's code that
    // the first one's reports run) does nothing more.
    void Destroy(FailureReports& reports, unsigned int flags);
    // A destroy was asked for and waits for an operation to return: the sound
    // is not loaded again meanwhile.
    bool DestroyAsked() const { return destroyAsked_; }

  private:
    friend class SoundOperation;

    SoundBase& sound_;
    DestroyNow destroyNow_;
    std::atomic<uint32_t> closes_{0};
    std::atomic<int> running_{0};
    std::atomic<bool> destroyAsked_{false};
    unsigned int destroyFlags_ = 0;
};

class SoundOperation {
  public:
    SoundOperation(SoundLife& life, FailureReports& reports);
    // The last operation of a sound whose destroy was asked for destroys it.
    ~SoundOperation();
    SoundOperation(const SoundOperation&) = delete;
    SoundOperation& operator=(const SoundOperation&) = delete;

    // Reports the refusal that message tells at site.
    void Refuse(const char* message, const ReportSite& site) {
        reports_.ReportRefusal(message, site);
    }
    // Reports code at site (nothing for 0) and returns it.
    int32_t Report(int32_t code, const ReportSite& site) {
        return reports_.ReportFailure(code, site);
    }
    FailureReports& reports() const { return reports_; }
    // The sound was closed since the operation began (or restarted).
    bool Interrupted() const { return life_.closes_ != closes_; }
    // From now on: a load's own Close of what the sound held before is no
    // interruption of the load.
    void Restart() { closes_ = life_.closes_; }

  private:
    SoundLife& life_;
    FailureReports& reports_;
    uint32_t closes_;
};
