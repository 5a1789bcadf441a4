// Listing a folder with the platform's ANSI calls: names stay in the game's
// code page. A separator is always added after the folder: Windows takes a
// doubled one, while a test of the last byte could not tell a separator from
// the second byte of a double-byte character.
#include <windows.h>

#include "table/sound_source.h"

bool ListFolderFiles(const std::string& folder, std::vector<std::string>* paths) {
    const DWORD attributes = GetFileAttributesA(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        return false;
    }
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return true;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            paths->push_back(folder + "\\" + found.cFileName);
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return true;
}
