#pragma once
// Raising SoundException: the text is composed in the one shared instance,
// written to the debugger output, and a copy of the instance is thrown.
#include <cstdint>

#include "core/report_sites.h"
#include "sound_api.h"

// The one instance in which every raise composes its text. Raises must not
// overlap: it has no lock.
extern SoundException sharedSoundException;

// Writes the exception's text to the debugger output.
void Trace(const SoundException& exception);

// Composes "heading file LF label line LF message" in the shared instance,
// traces it and throws a copy. file is the name the report shows for the
// raising site.
[[noreturn]] void ThrowSoundException(const char* file, int32_t line, const char* message);
// The same with value and the closing text after the message.
[[noreturn]] void ThrowSoundException(const char* file, int32_t line, const char* message,
                                      int32_t value);

// The same for one of the library's fixed raise sites.
[[noreturn]] inline void ThrowSoundException(const ReportSite& site, const char* message) {
    ThrowSoundException(site.file, site.line, message);
}
[[noreturn]] inline void ThrowSoundException(const ReportSite& site, const char* message,
                                             int32_t value) {
    ThrowSoundException(site.file, site.line, message, value);
}
