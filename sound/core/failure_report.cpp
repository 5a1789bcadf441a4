#include "core/failure_report.h"

#include <cstring>

#include "core/fixed_text_stream.h"
#include "core/game_boundary.h"
#include "core/player_texts.h"
#include "core/result_text.h"
#include "fixed_text.h"

namespace {

// As long as the longest text: that of a SoundException. A value of the
// thread, not of the library: it lives as long as the thread.
thread_local char lastFailure[sizeof(SoundException::text)];

// The location follows the message text in every report.
void AppendLocation(int32_t line, const char* file, char (&message)[kMessageAreaSize]) {
    char location[kLocationAreaSize];
    FormatText(location, sizeof location, kLocationFormat, file, static_cast<int>(line));
    AppendText(message, location);
}

}  // namespace

void FailureReports::Deliver(ReportKind kind, const char* text) {
    const SoundReportChannel channel =
        kind == ReportKind::kMessageBox ? kSoundReportMessageBox : kSoundReportDebugOutput;
    SoundReportCallback callback = callback_.load();
    if (callback != nullptr) {
        game_boundary::InGameCode game;
        callback(channel, text);
    } else if (channel == kSoundReportMessageBox) {
        // The box's message loop runs the game's window procedures.
        game_boundary::InGameCode game;
        ShowReportMessageBox(text, kReportCaption);
    } else {
        WriteDebuggerOutput(text);
    }
}

void FailureReports::DeliverFailure(ReportKind kind, const char* text) {
    CopyText(lastFailure, text);
    Deliver(kind, text);
    CopyText(lastFailure, text);
}

void FailureReports::Raise(const ReportSite& site, const char* message, const int32_t* value) {
    // Cleared whole so that the copy thrown carries nothing of an earlier raise,
    // not even past the terminator.
    std::memset(shared_.text, 0, sizeof shared_.text);
    FixedTextStream stream(shared_.text, sizeof shared_.text, 0);
    stream << kExceptionHeading << site.file << '\n'
           << kExceptionLineLabel << site.line << '\n'
           << message;
    if (value != nullptr) stream << *value << kExceptionClosing;
    // Copied before the text goes out: whoever receives it (the game's
    // callback) may raise again, over the shared instance.
    const SoundException raised = shared_;
    DeliverFailure(ReportKind::kRaise, raised.text);
    throw raised;
}

void ComposeFailureText(int32_t code, int32_t line, const char* file,
                        char (&message)[kMessageAreaSize]) {
    ResultText(code, message, kMessageAreaSize);
    AppendLocation(line, file, message);
}

void ComposeSystemErrorText(uint32_t error, int32_t line, const char* file,
                            char (&message)[kMessageAreaSize]) {
    FormatText(message, sizeof message, kSystemErrorFormat, static_cast<unsigned long>(error));
    AppendLocation(line, file, message);
}

int32_t FailureReports::ReportFailure(int32_t code, const ReportSite& site) {
    if (code == 0) return 0;
    char message[kMessageAreaSize];
    ComposeFailureText(code, site.line, site.file, message);
    DeliverFailure(site.kind, message);
    return code;
}

uint32_t FailureReports::ReportSystemError(uint32_t error, const ReportSite& site) {
    char message[kMessageAreaSize];
    ComposeSystemErrorText(error, site.line, site.file, message);
    DeliverFailure(site.kind, message);
    return error;
}

void FailureReports::ReportRefusal(const char* message, const ReportSite& site) {
    char text[kMessageAreaSize];
    CopyText(text, message);
    AppendLocation(site.line, site.file, text);
    DeliverFailure(site.kind, text);
}

void FailureReports::ThrowSoundException(const ReportSite& site, const char* message) {
    Raise(site, message, nullptr);
}

void FailureReports::ThrowSoundException(const ReportSite& site, const char* message,
                                         int32_t value) {
    Raise(site, message, &value);
}

void FailureReports::Trace(const SoundException& exception) {
    Deliver(ReportKind::kDebugOutput, exception.text);
}

void FailureReports::WriteDiagnostic(const char* text) { Deliver(ReportKind::kDebugOutput, text); }

SoundReportCallback FailureReports::SetReportCallback(SoundReportCallback callback) {
    return callback_.exchange(callback);
}

const char* LastFailureText() { return lastFailure; }
