#pragma once
// Where a call of the game enters the library.
//
// Inside the library, failures that are not DirectSound results travel as C++
// exceptions (SoundException), so that every level on the way can let go of
// what it holds. The game is built with another compiler whose exceptions are
// not this library's: an exception of this library that unwinds into the
// game's frames ends the process. So every operation that the game can call
// and that can raise runs through CallFromGame, which tells a call of the
// game from a call of the library itself:
// - called from inside the library, the operation runs as it is and its
//   exceptions go on to the library's caller;
// - called by the game, its exceptions stop here. A SoundException is raised
//   again, after the catch block has ended, as the game compiler's own C++
//   exception (RaiseForGame), so that the game's catch (SoundException e)
//   receives it; any other exception becomes the operation's failure result.
//   A game that asked for failure results instead (kSoundFailuresReturn)
//   gets the failure result for a SoundException too; its text stays
//   readable as the thread's last failure.
//
// Which calls are the game's, and how the library's code runs the game's, is
// core/game_boundary.h.
#include <exception>

#include "core/game_boundary.h"
#include "core/sound_context.h"
#include "sound_api.h"

namespace game_boundary {

// Raises a copy of exception, kept in context, as the game compiler's C++
// exception. Nothing of this library may still need unwinding when it is
// called: the game's handler does not run this library's destructors.
[[noreturn]] void RaiseForGame(SoundContext& context, const SoundException& exception);

}  // namespace game_boundary

// Runs operation as a call of the game or of the library of context, as
// described above. failure is the result for an exception that is not a
// SoundException.
template <typename Result, typename Operation>
Result CallFromGame(SoundContext& context, Result failure, Operation&& operation) {
    if (game_boundary::depth > 0) {
        game_boundary::Entered nested;
        return operation();
    }
    SoundException raised;
    {
        game_boundary::Entered entered;
        try {
            return operation();
        } catch (const SoundException& exception) {
            if (context.failureMode.load() == kSoundFailuresReturn) return failure;
            raised = exception;
        } catch (...) {
            return failure;
        }
    }
    game_boundary::RaiseForGame(context, raised);
}
