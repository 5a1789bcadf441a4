#pragma once
// A profile file (launcher.ini, update.ini) read whole by its UTF-16 path,
// for ProfileText (profile_reader.h). The system's own profile reader would
// decode the file by the system's code page; these files are code page 932
// on every system, and their bytes are kept as they are.
#include <string>

// The file's bytes into text; false when it cannot be opened or read.
bool ReadProfileFile(const wchar_t* path, std::string& text);
