#pragma once
// The kept part of a download that may resume (resume_record.h): the bytes
// in "<target>.part" beside the target, its record in "<target>.part.info".
// A record is written only when a transfer ends without the whole file, so a
// part whose transfer was killed has none and is not resumed. The part is
// held open without sharing while a transfer writes it. Paths are UTF-16.
#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "online/transport/resume_record.h"

class PartFile {
  public:
    explicit PartFile(const std::wstring& target);
    ~PartFile();  // closes it; a part neither kept nor moved over the target is deleted
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    // The bytes kept of an earlier download of url, with its record; 0 when
    // nothing is kept for url, or the part does not fit its record.
    std::uint32_t Kept(const std::string& url, ResumeRecord& record) const;
    // Opens the part for writing: at its end to go on, or emptied. Its record
    // goes first.
    bool Open(bool append);
    // False when not every byte was written (a full disk).
    bool Write(std::string_view bytes);
    // Closes the part and moves it over the target; false when either fails.
    bool Replace();
    // Closes the part and writes its record beside it, so that the next
    // download of the same address asks for the rest.
    bool Keep(const ResumeRecord& record);
    // Deletes what is kept, and its record.
    void Discard();

  private:
    bool Close();
    std::wstring target_, part_, record_;
    HANDLE file_ = INVALID_HANDLE_VALUE;
    bool opened_ = false;
    bool settled_ = false;  // moved over the target, or kept
};
