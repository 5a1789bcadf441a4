#include "base/path_join.h"

#include "base/code_page_932.h"

bool EndsWithBackslash(std::wstring_view text) { return !text.empty() && text.back() == L'\\'; }

bool FitsField(std::wstring_view text, std::size_t size) { return Width932(text) < size; }

bool JoinPath(std::wstring& dest, std::size_t size, std::wstring_view folder,
              std::wstring_view name) {
    std::wstring joined(folder);
    if (!folder.empty() && !EndsWithBackslash(folder)) joined += L'\\';
    joined += name;
    if (!FitsField(joined, size)) {
        dest.clear();
        return false;
    }
    dest = std::move(joined);
    return true;
}
