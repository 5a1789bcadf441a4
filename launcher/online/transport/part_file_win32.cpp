/*
 * Keeps the bytes of a resumable download in "<target>.part" and its resume record in
 * "<target>.part.info", and decides whether an earlier part may be continued. A transfer first
 * asks Kept how many bytes fit the record for its url, then calls Open (appending when it
 * resumes), Write for each chunk, and ends with Replace, Keep or Discard. Open removes the old
 * record before anything is written. A destructor that finds the part opened but neither moved nor
 * kept deletes it, together with its record.
 */
#include "online/transport/part_file_win32.h"

namespace {

// A record is three short lines; anything longer is no record of ours.
constexpr DWORD kMaxRecord = 4096;

bool ReadSmallFile(const std::wstring& path, std::string& text) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    char buffer[kMaxRecord + 1];
    DWORD got = 0;
    // A single read into a buffer one byte larger than kMaxRecord: a file of 4097 bytes or more
    // fills it and is refused.
    bool read = ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got <= kMaxRecord;
    CloseHandle(file);
    if (read) text.assign(buffer, got);
    return read;
}

bool WriteWholeFile(const std::wstring& path, const std::string& text) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool whole = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
                 written == text.size();
    // The handle is closed even when the write failed, and a failed close also fails the call.
    return CloseHandle(file) && whole;
}

}  // namespace

PartFile::PartFile(const std::wstring& target)
    : target_(target), part_(target + L".part"), record_(target + L".part.info") {}

PartFile::~PartFile() {
    if (opened_ && !settled_) Discard();
    Close();
}

// Returns 0 when the record is unreadable, belongs to another url, or the part is missing, a
// directory, 4 GiB or more, empty, or not smaller than total; e.g. total 1000 with a 400-byte part
// gives 400.
std::uint32_t PartFile::Kept(const std::string& url, ResumeRecord& record) const {
    std::string text;
    WIN32_FILE_ATTRIBUTE_DATA part;
    if (!ReadSmallFile(record_, text) || !ParseResumeRecord(text, record) || record.url != url ||
        !GetFileAttributesExW(part_.c_str(), GetFileExInfoStandard, &part) ||
        (part.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || part.nFileSizeHigh != 0 ||
        part.nFileSizeLow == 0 || part.nFileSizeLow >= record.total)
        return 0;
    return part.nFileSizeLow;
}

bool PartFile::Open(bool append) {
    // With the record gone, a transfer killed from here on leaves a part that Kept never resumes.
    DeleteFileW(record_.c_str());
    file_ = CreateFileW(part_.c_str(), GENERIC_WRITE, 0, nullptr,
                        append ? OPEN_EXISTING : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file_ == INVALID_HANDLE_VALUE) return false;
    opened_ = true;
    // After a failed seek opened_ stays true, so the destructor deletes the part and its record.
    if (append && SetFilePointer(file_, 0, nullptr, FILE_END) == INVALID_SET_FILE_POINTER) {
        Close();
        return false;
    }
    return true;
}

bool PartFile::Write(std::string_view bytes) {
    DWORD size = static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    return WriteFile(file_, bytes.data(), size, &written, nullptr) && written == size;
}

bool PartFile::Replace() {
    if (!Close() || !MoveFileExW(part_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING))
        return false;
    // If the move fails, settled_ stays false and the destructor deletes the part.
    settled_ = true;
    return true;
}

bool PartFile::Keep(const ResumeRecord& record) {
    if (!Close() || !WriteWholeFile(record_, FormatResumeRecord(record))) return false;
    settled_ = true;
    return true;
}

void PartFile::Discard() {
    Close();
    DeleteFileW(part_.c_str());
    DeleteFileW(record_.c_str());
    settled_ = true;
}

bool PartFile::Close() {
    // Returns true when nothing is open, so Discard and the destructor may call it after Replace
    // or Keep.
    if (file_ == INVALID_HANDLE_VALUE) return true;
    bool closed = CloseHandle(file_) != FALSE;
    file_ = INVALID_HANDLE_VALUE;
    return closed;
}
