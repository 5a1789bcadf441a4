#pragma once
// The names of the launcher's temporary files: a download (and the news
// rewrite) writes into one beside its target, made by the system's
// temporary-name call with the prefix "dl": "dl", 1 to 4 hexadecimal digits,
// ".tmp". A killed launcher leaves one behind; the next transfer into that
// folder removes those of this exact form, and only those, so that a file of
// the game or the player that merely begins with "dl" is never touched.
#include <string_view>

inline constexpr wchar_t kTemporaryPrefix[] = L"dl";

// True for a name of that form (letter case ignored, as the file system does).
bool IsLauncherTemporaryName(std::wstring_view name);
