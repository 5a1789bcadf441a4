#include "base/data_directory.h"

#include "base/path_join.h"

bool ChooseDataDirectory(std::wstring_view installPath, std::wstring_view tempPath,
                         std::wstring& dest, std::size_t size) {
    std::wstring_view folder = !installPath.empty() ? installPath : tempPath;
    // File names are appended to this text directly, so it carries its separator.
    return JoinPath(dest, size, folder, L"");
}
