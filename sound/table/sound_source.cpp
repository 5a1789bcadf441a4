#include "table/sound_source.h"

#include <algorithm>
#include <cstdio>
#include <new>

namespace {

bool EndsWithWaveExtension(const std::string& path) {
    const char extension[] = ".wav";
    const size_t length = sizeof extension - 1;
    if (path.size() < length) return false;
    for (size_t i = 0; i < length; ++i) {
        char c = path[path.size() - length + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != extension[i]) return false;
    }
    return true;
}

// Closes the file on every way out of ReadItem.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

std::vector<std::string> SoundSetItems(const char* name) {
    std::vector<std::string> items;
    if (name == nullptr || *name == '\0') return items;
    std::vector<std::string> files;
    if (ListFolderFiles(name, &files)) {
        for (const std::string& file : files) {
            if (EndsWithWaveExtension(file)) items.push_back(file);
        }
        // std::string compares its characters as unsigned bytes.
        std::sort(items.begin(), items.end());
    } else if (EndsWithWaveExtension(name)) {
        items.push_back(name);
    }
    return items;
}

int32_t ItemCount(const char* name) { return static_cast<int32_t>(SoundSetItems(name).size()); }

bool ReadItem(const char* name, int32_t item, ItemImage* image) {
    const std::vector<std::string> items = SoundSetItems(name);
    if (item < 0 || static_cast<size_t>(item) >= items.size()) return false;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(items[item].c_str(), "rb"));
    if (!file || std::fseek(file.get(), 0, SEEK_END) != 0) return false;
    const long size = std::ftell(file.get());
    if (size <= 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) return false;
    image->bytes.reset(new (std::nothrow) uint8_t[size]);
    if (!image->bytes) return false;
    image->size = static_cast<uint32_t>(std::fread(image->bytes.get(), 1, size, file.get()));
    return image->size == static_cast<uint32_t>(size);
}
