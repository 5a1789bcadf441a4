#include "core/sound_exception.h"

#include <cstring>

#include "core/fixed_text_stream.h"
#include "core/last_failure.h"
#include "core/report_route.h"

namespace {

const char kHeading[] = "サウンドライブラリのエラー: ";
const char kLineLabel[] = "行: ";
const char kClosing[] = ")";

[[noreturn]] void Raise(const char* file, int32_t line, const char* message, const int32_t* value) {
    // Cleared whole so that the copy thrown carries nothing of an earlier raise,
    // not even past the terminator.
    std::memset(sharedSoundException.text, 0, sizeof sharedSoundException.text);
    FixedTextStream stream(sharedSoundException.text, sizeof sharedSoundException.text, 0);
    stream << kHeading << file << '\n' << kLineLabel << line << '\n' << message;
    if (value != nullptr) stream << *value << kClosing;
    // Copied before the text goes out: whoever receives it (the game's
    // callback) may raise again, over the shared instance.
    const SoundException raised = sharedSoundException;
    Trace(raised);
    RememberFailure(raised.text);
    throw raised;
}

}  // namespace

SoundException sharedSoundException = {};

void Trace(const SoundException& exception) {
    DeliverReport(kSoundReportDebugOutput, exception.text);
}

void ThrowSoundException(const char* file, int32_t line, const char* message) {
    Raise(file, line, message, nullptr);
}

void ThrowSoundException(const char* file, int32_t line, const char* message, int32_t value) {
    Raise(file, line, message, &value);
}
