#pragma once
// A file of a test's own in the temporary folder, removed when it goes.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

class TempFile {
  public:
    TempFile(const std::string& name, const std::string& bytes)
        : path_(std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "_" + name)) {
        std::ofstream(path_, std::ios::binary).write(bytes.data(), bytes.size());
    }
    ~TempFile() { std::filesystem::remove(path_); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    std::string path() const { return path_.string(); }

  private:
    std::filesystem::path path_;
};
