#pragma once
// A temporary file beside a target that replaces the target only once it is
// whole: a download or a news rewrite that fails never leaves a partial file
// and never destroys the old one. Its name has the form of temporary_name.h.
// The file is held open without sharing until it replaces the target, so
// that RemoveStaleTemporaries of another launcher cannot take it away.
// Paths are UTF-16, as the file calls take them.
#include <windows.h>

#include <string>
#include <string_view>

class TemporaryFile {
  public:
    // Creates the file in target's folder, open for writing; see open().
    explicit TemporaryFile(std::wstring target);
    ~TemporaryFile();  // deletes the file unless it has replaced the target
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool open() const { return file_ != INVALID_HANDLE_VALUE; }
    // False when not every byte was written (a full disk).
    bool Write(std::string_view bytes);
    // Closes the file and moves it over the target; false when either fails.
    bool Replace();

  private:
    bool Close();
    std::wstring target_;
    wchar_t path_[MAX_PATH] = L"";
    bool created_ = false;
    HANDLE file_ = INVALID_HANDLE_VALUE;
};

// Makes a new, empty file with a name of the form of temporary_name.h in
// target's folder and gives its path in name: for a download that the
// caller turns into target itself (the news page, rewritten). The caller
// deletes it; one that a killed launcher left is removed as any other.
// False when no file can be made there.
bool MakeTemporaryName(const std::wstring& target, std::wstring& name);

// Deletes the temporary files that a launcher left in target's folder when
// it was killed: names of the form of temporary_name.h only, and only those
// that no process holds open (a transfer under way keeps its own), never
// target itself (a download into a name of MakeTemporaryName).
void RemoveStaleTemporaries(const std::wstring& target);
