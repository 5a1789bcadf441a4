// Report callbacks of a game built with the platform's usual C++ compiler, in
// a DLL of their own: the tests of the library's objects, built by g++, load
// it to meet the game compiler's exceptions.
#include "sound_api.h"

// What the compiler's run-time objects would bring (see game_runtime.cpp).
extern "C" int _fltused = 0;
extern "C" const void* const typeInfoTable[1] __asm__("??_7type_info@@6B@") = {nullptr};

namespace {

struct GameError {
    int code;
};

// Frames of the game's that an exception unwound: their destructors ran.
int unwound = 0;

struct CountedFrame {
    ~CountedFrame() { ++unwound; }
};

}  // namespace

// Throws the game's own exception out of every report.
extern "C" __declspec(dllexport) void SOUND_CALL ThrowGameError(int32_t, const char*) {
    CountedFrame frame;
    throw GameError{7};
}

extern "C" __declspec(dllexport) int SOUND_CALL UnwoundGameFrames() { return unwound; }
