#pragma once
// The library's failure reports: every failure the library meets goes out
// through its one FailureReports (owned with the rest of the library's state,
// api/sound_library_win32.h), and where it goes follows from the kind of its
// site (core/report_sites.h):
// - a failed DirectSound or COM call, or system call, at a message-box site:
//   a message box that blocks the reporting thread until the player closes
//   it (ReportFailure, ReportSystemError);
// - a failed call at a debugger site: the debugger output, which never
//   blocks (the 3-D update);
// - a raise site: the text goes to the debugger output, then a copy of the
//   SoundException composed in the one shared instance is thrown
//   (ThrowSoundException).
// A game may route all of them to a callback of its own instead (channel 0
// for a box, 1 for the debugger output). Every failure's text, whatever its
// kind, becomes the reporting thread's last failure text before it is
// delivered, so a callback that asks for it reads the failure it was called
// for, and again once it has been delivered, so the entry that failed returns
// with its own text readable (GetLastFailureText) whatever the callback did
// meanwhile. A diagnostic line that is no failure (WriteDiagnostic) goes to
// the debugger output only.
//
// Threading: reports may be made on any thread (a stream thread's refill
// reports too); each thread keeps its own last failure text, and the callback
// is read atomically. Raises compose in one shared instance without a lock:
// they must not overlap, and all of them run on the thread of the game's call.
#include <atomic>
#include <cstdint>

#include "core/report_sites.h"
#include "sound_api.h"

// Bytes of the report working area: the location text, then the message text.
constexpr uint32_t kLocationAreaSize = 256;
constexpr uint32_t kMessageAreaSize = 512;

class FailureReports {
  public:
    FailureReports() = default;
    FailureReports(const FailureReports&) = delete;
    FailureReports& operator=(const FailureReports&) = delete;

    // 0 when code is 0. Otherwise reports the failure of the call checked at
    // site, as the site's kind says, and returns code, so the caller takes its
    // failure path. The text is the result's text, then the location.
    int32_t ReportFailure(int32_t code, const ReportSite& site);
    // Reports a failed system call at site: the text names error, the calling
    // thread's last error code, then the location. Returns error.
    uint32_t ReportSystemError(uint32_t error, const ReportSite& site);
    // Reports that the library refuses something at site for the reason
    // message tells (a sound without samples): the message, then the location.
    void ReportRefusal(const char* message, const ReportSite& site);

    // Composes "heading file LF label line LF message" in the shared instance
    // (with value and the closing text after the message, where given),
    // writes it to the debugger output and throws a copy. file is the name
    // the report shows for the raising site.
    [[noreturn]] void ThrowSoundException(const ReportSite& site, const char* message);
    [[noreturn]] void ThrowSoundException(const ReportSite& site, const char* message,
                                          int32_t value);
    // Writes the exception's text to the debugger output.
    void Trace(const SoundException& exception);

    // A line for the debugger output that tells of no failure.
    void WriteDiagnostic(const char* text);

    // Routes every later report to callback; null restores the platform's
    // outlets. Returns the callback that was set before. May be called from
    // any thread.
    SoundReportCallback SetReportCallback(SoundReportCallback callback);

    // The one instance in which every raise composes its text.
    const SoundException& sharedException() const { return shared_; }

  private:
    // Sends text to the outlet of kind: the game's callback when it set one.
    void Deliver(ReportKind kind, const char* text);
    // Delivers the text of a failure and keeps it as the thread's last one.
    void DeliverFailure(ReportKind kind, const char* text);
    [[noreturn]] void Raise(const ReportSite& site, const char* message, const int32_t* value);

    std::atomic<SoundReportCallback> callback_{nullptr};
    SoundException shared_ = {};
};

// The texts of a failed call and of a failed system call, cut to
// kMessageAreaSize bytes.
void ComposeFailureText(int32_t code, int32_t line, const char* file,
                        char (&message)[kMessageAreaSize]);
void ComposeSystemErrorText(uint32_t error, int32_t line, const char* file,
                            char (&message)[kMessageAreaSize]);

// The calling thread's last failure text, or "" when it has had none. Each
// thread keeps its own, whichever library's report wrote it.
const char* LastFailureText();

// The platform's outlets, used when no callback is set
// (report_outlet_win32.cpp; report_outlet_host.cpp writes both to standard
// error).
void ShowReportMessageBox(const char* text, const char* caption);
void WriteDebuggerOutput(const char* text);
