#include "core/last_failure.h"

#include "fixed_text.h"

namespace {
// As long as the longest text: that of a SoundException.
thread_local char lastFailure[2048];
}  // namespace

void RememberFailure(const char* text) { CopyText(lastFailure, text); }

const char* LastFailureText() { return lastFailure; }
