#pragma once
// A structured exception frame of the platform's at the top of a thread of
// the library's, which takes the game's C++ exceptions that nothing below it
// takes.
//
// The game's code that such a thread runs (its report callback) may throw the
// game's own exception. The game's compiler raises it as a structured
// exception (code 0xE06D7363), which this compiler's catch clauses do not see,
// and no frame of the game is on this thread to catch it: unhandled, it ends
// the process. The frame takes it instead: the frames between it and the
// throw are unwound (the game's run their destructors; the library's frames
// there are left, as a longjmp leaves them) and the function the frame runs
// ends there, as if it had returned. The thrown object itself is not
// destroyed.
//
// Any other structured exception (an access violation, a breakpoint) goes on
// as it would without the frame. The frame is registered on the thread's own
// chain, so it covers that thread alone.
// Runs function(argument) under the frame. false when the game's exception
// ended it; true when it returned.
bool RunTakingGameExceptions(void (*function)(void*), void* argument);
