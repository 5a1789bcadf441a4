#pragma once
// One line for the publisher on the debugger output (OutputDebugStringW):
// what a transfer or an update decision did and, when it failed, why. The
// player sees none of it; a debugger, DebugView on Windows, or Wine's
// "warn+seh" channel shows it. Each line starts with "launcher: ".
#include <string_view>

void WriteDebugLine(std::wstring_view line);
// The same for a line of code page 932 text (addresses and values of the
// launcher's files).
void WriteDebugLineOf932(std::string_view line);
