#pragma once
// The forms in which editors save a profile file (launcher.ini, update.ini),
// told apart by the byte-order mark at its start: UTF-8 ("UTF-8 with BOM"),
// UTF-16 little-endian ("Unicode") or big-endian; without a mark the bytes
// are code page 932, the launcher's own form on every system.
#include <cstddef>
#include <string_view>

enum class ProfileEncoding { cp932, utf8, utf16le, utf16be };

// The form of a file that begins with bytes, and the size of its mark (0 for cp932).
ProfileEncoding DetectProfileEncoding(std::string_view bytes, std::size_t& markSize);
