#pragma once
// The text of the last failure that the library reported or raised on the
// calling thread, for games that read failures instead of catching them.
//
// Threading: each thread keeps its own text, so a report made by a stream
// thread never tears a text that the game's thread reads.

// Keeps a copy of text (cut to 2047 characters) as the thread's last failure.
void RememberFailure(const char* text);

// The thread's last failure, or "" when it has had none.
const char* LastFailureText();
