#pragma once
// A profile file (launcher.ini, update.ini) read whole by its UTF-16 path,
// for ProfileText (profile_reader.h), in any form that editors save
// (profile_encoding.h): UTF-8 or UTF-16 by its byte-order mark, code page 932
// without one, on every system (the system's own profile reader would take
// the system's code page). The text comes out as code page 932, the form of
// the launcher's fields, so that whatever reads the values reads them alike
// from every form; a character that 932 cannot spell becomes "?".
#include <cstddef>
#include <string>

// A larger file is not read: update.ini comes from the network, and the
// longest launcher.ini that makes sense is a few kilobytes.
inline constexpr std::size_t kMaxProfileFileSize = 1024 * 1024;

enum class ProfileFileRead {
    read,
    cannotOpen,  // missing, or not open to the launcher
    tooLarge,    // more than kMaxProfileFileSize bytes
    cannotRead,  // a read failed
};

// The file's text as code page 932 into text (empty unless read).
ProfileFileRead ReadProfileFile(const wchar_t* path, std::string& text);

// The publisher's debugger line for a file that was not read, e.g.
// "update.ini larger than 1 MB".
std::wstring ProfileFileFailure(const wchar_t* name, ProfileFileRead read);
