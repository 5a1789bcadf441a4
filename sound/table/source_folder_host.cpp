// Listing a folder on the host, for the host's tests of the sound table.
#include <dirent.h>
#include <sys/stat.h>

#include "table/sound_source.h"

bool ListFolderFiles(const std::string& folder, std::vector<std::string>* paths) {
    DIR* listing = opendir(folder.c_str());
    if (listing == nullptr) return false;
    while (const dirent* entry = readdir(listing)) {
        const std::string path = folder + "/" + entry->d_name;
        struct stat status;
        if (stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) paths->push_back(path);
    }
    closedir(listing);
    return true;
}
