#pragma once
// The exception the library raises for errors that are not DirectSound
// results. It is a plain value, copied bit for bit when thrown.
#include <cstdint>

#include "sound_export.h"

struct SOUND_EXPORT SoundException {
    // Written by no raise; it keeps the zeros of the shared instance.
    unsigned char header[32];
    // The composed message: at most 2047 characters and a terminating NUL.
    char text[2048];

    // Writes text to the debugger output.
    void Trace() const;
};

static_assert(sizeof(SoundException) == 2080, "the game receives SoundException by value");

// The one instance in which every raise composes its text. Raises must not
// overlap: it has no lock.
extern SoundException sharedSoundException;

// Composes "heading file LF label line LF message" in the shared instance,
// traces it and throws a copy. file is the raising source file's name.
[[noreturn]] void ThrowSoundException(const char* file, int32_t line, const char* message);
// The same with value and the closing text after the message.
[[noreturn]] void ThrowSoundException(const char* file, int32_t line, const char* message,
                                      int32_t value);
