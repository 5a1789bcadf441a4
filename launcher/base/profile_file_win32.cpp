#include "base/profile_file_win32.h"

#include <cstdio>

bool ReadProfileFile(const wchar_t* path, std::string& text) {
    text.clear();
    std::FILE* file = _wfopen(path, L"rb");
    if (file == nullptr) return false;
    char block[4096];
    std::size_t got;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) text.append(block, got);
    bool read = std::ferror(file) == 0;
    std::fclose(file);
    return read;
}
