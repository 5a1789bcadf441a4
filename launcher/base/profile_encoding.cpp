/*
 * Tells a profile file's encoding from its leading byte-order mark.
 */
#include "base/profile_encoding.h"

ProfileEncoding DetectProfileEncoding(std::string_view bytes, std::size_t& markSize) {
    struct Mark {
        std::string_view bytes;
        ProfileEncoding encoding;
    };
    // 0xFF 0xFE marks little-endian UTF-16 and 0xFE 0xFF big-endian.
    static constexpr Mark kMarks[] = {
        {"\xEF\xBB\xBF", ProfileEncoding::utf8},
        {"\xFF\xFE", ProfileEncoding::utf16le},
        {"\xFE\xFF", ProfileEncoding::utf16be},
    };
    for (const Mark& mark : kMarks) {
        // substr clamps to the file's size, so a file shorter than a mark never matches it.
        if (bytes.substr(0, mark.bytes.size()) == mark.bytes) {
            markSize = mark.bytes.size();
            return mark.encoding;
        }
    }
    markSize = 0;
    return ProfileEncoding::cp932;
}
