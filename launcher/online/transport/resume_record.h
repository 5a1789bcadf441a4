#pragma once
// A broken download that may resume: what arrived stays in a file beside the
// target (part_file_win32.h), and this record beside it says what it is part
// of. The next download of the same address asks only for the rest (Range,
// with If-Range naming the validator), and the server decides: 206 with the
// rest, exactly where the kept part ends, appends it; 200 sends the whole
// file again, which replaces the part.
#include <cstdint>
#include <string>
#include <string_view>

struct ResumeRecord {
    std::string url;          // the address the download was asked for
    std::string validator;    // the server's strong ETag, or its Last-Modified, as sent
    std::uint32_t total = 0;  // the whole body's length
};

// The record as text: address, validator and length, one a line.
std::string FormatResumeRecord(const ResumeRecord& record);
// False for anything that FormatResumeRecord did not write.
bool ParseResumeRecord(std::string_view text, ResumeRecord& record);

// What If-Range may name: a strong ETag, else Last-Modified; empty (the
// download cannot resume) when there is neither, for a weak ETag alone, and
// for a value that could not stand in a header line.
std::string ChooseValidator(std::string_view etag, std::string_view lastModified);

// The request headers that ask for the rest after have bytes.
std::string RangeHeaders(std::uint32_t have, const std::string& validator);

// True when a Content-Range value ("bytes first-last/total") announces the
// rest of a body of total bytes after the first have of them.
bool ContinuesAfter(std::string_view contentRange, std::uint32_t have, std::uint32_t total);
