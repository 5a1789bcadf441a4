#pragma once
// What the name of a sound set refers to, and reading its items as wave
// images:
// - a wave file (a name ending in ".wav"): a set of one item, the file;
// - an Ogg Vorbis file (".ogg" or ".oga"): a set of one item, the file
//   decoded whole into a 16-bit PCM wave image;
// - a folder: a set whose items are its wave and Ogg Vorbis files, in
//   byte-wise order of their names (item 0 first);
// - anything else, or a folder without such files: a set of no items.
// Letter case does not matter in the endings.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The paths of the items of name, in item order.
std::vector<std::string> SoundSetItems(const char* name);

// The number of items of name.
int32_t ItemCount(const char* name);

// A whole item read into memory: its bytes and their number.
struct ItemImage {
    std::unique_ptr<uint8_t[]> bytes;
    uint32_t size = 0;
};

// Reads item number item of name; false when there is no such item or it
// cannot be read whole (missing, empty, not decodable, larger than memory or
// a sound buffer allows).
bool ReadItem(const char* name, int32_t item, ItemImage* image);

// The files (not folders) in folder, as paths; false when folder is not a
// folder that can be listed. Each platform lists folders its own way.
bool ListFolderFiles(const std::string& folder, std::vector<std::string>* paths);
