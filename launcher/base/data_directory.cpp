#include "base/data_directory.h"

bool ChooseDataDirectory(const char* installPath, const char* tempPath, char* dest,
                         std::size_t size, LeadByteTest isLeadByte) {
    const char* folder = installPath[0] != '\0' ? installPath : tempPath;
    // File names are appended to this text directly, so it carries its separator.
    return JoinPath(dest, size, folder, "", isLeadByte);
}
