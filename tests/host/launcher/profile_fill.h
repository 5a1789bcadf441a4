#pragma once
// Fills a record from profile text with the launcher's own reader, starting
// from a record of non-zero bytes so that an unwritten field shows.
#include <cstring>
#include <string>

#include "base/launcher_config.h"
#include "base/profile_reader.h"

template <typename Record>
Record FillRecordFromProfileText(const std::string& text,
                                 void (*fill)(Record&, const ProfileRead&)) {
    ProfileText profile(text);
    Record record;
    std::memset(&record, 'x', sizeof record);
    fill(record,
         [&](const char* s, const char* k, char* d, std::size_t n) { profile.Read(s, k, d, n); });
    return record;
}

inline LauncherConfig FillFromProfileText(const std::string& text) {
    return FillRecordFromProfileText(text, FillLauncherConfig);
}
