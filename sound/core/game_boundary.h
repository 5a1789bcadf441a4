#pragma once
// Which calls into the library are calls of the game: the part of the
// boundary (device/game_boundary_win32.h) that needs no platform.
//
// A call of the game enters through CallFromGame and counts one level on its
// thread for as long as it runs; calls that the library makes of its own
// operations run inside it and count on top. When the library runs code of
// the game's (its report callback, or its window procedure, which a report's
// message box runs), a call made from that code is a call of the game again:
// the count is 0 while that code runs and is put back when it returns.
//
// The game's code may also leave by the game's own exception, which unwinds
// past the library's frames without running their destructors. The count
// then stays at 0, which is right: the game is in control again, and the
// library's calls that it abandoned are over.
//
// Threading: each thread counts its own calls.
#include <cstdint>

namespace game_boundary {

// The code with which the game's compiler raises its C++ exceptions as the
// platform's structured exceptions.
constexpr uint32_t kGameCppExceptionCode = 0xE06D7363;

// Calls into the library on this thread that have not yet returned.
extern thread_local int depth;

// Counts one call into the library for as long as it lives.
class Entered {
  public:
    Entered() { ++depth; }
    ~Entered() { --depth; }
    Entered(const Entered&) = delete;
    Entered& operator=(const Entered&) = delete;
};

// Lives while the library runs code of the game's: calls from there are the
// game's.
class InGameCode {
  public:
    InGameCode() : saved_(depth) { depth = 0; }
    ~InGameCode() { depth = saved_; }
    InGameCode(const InGameCode&) = delete;
    InGameCode& operator=(const InGameCode&) = delete;

  private:
    int saved_;
};

}  // namespace game_boundary
