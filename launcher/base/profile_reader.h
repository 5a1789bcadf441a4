#pragma once
// A reader for Windows profile files ("[section]" lines and "key=value"
// lines) with the properties the launcher relies on from the platform's own
// reader: section and key names match without regard to ASCII case; blanks
// around names (inside a section's brackets too) and values are dropped, and
// so is a pair of matching quotes around the whole value; a missing section
// or key reads as ""; a value longer than its field is cut to the field size
// less one. CR and LF each end a line (CR LF, LF, and a lone CR among them).
// Of duplicate sections and keys the first one counts; a line without "=" is
// a key without a value. The text is code page 932 (profile_file_win32.h
// brings every form of the file to it).
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class ProfileText {
  public:
    explicit ProfileText(const std::string& text);

    // Copies the value into dest (always terminated within size).
    void Read(const char* section, const char* key, char* dest, std::size_t size) const;

  private:
    struct Entry {
        std::string key;
        std::optional<std::string> value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };
    std::vector<Section> sections_;
};
