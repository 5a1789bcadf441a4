#pragma once
// Files of the standard run-time read with 64-bit offsets, on both platforms
// that build this code (glibc and the Windows run-time under mingw-w64 both
// name these calls fseeko64 and ftello64).
#include <cstdint>
#include <cstdio>

inline bool SeekFile(std::FILE* file, int64_t offset, int origin) {
    return fseeko64(file, offset, origin) == 0;
}

// The position in file; negative when it cannot be told.
inline int64_t TellFile(std::FILE* file) { return ftello64(file); }
