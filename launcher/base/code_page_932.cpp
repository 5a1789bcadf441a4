/*
 * Gives the lead-byte test and the byte width of code page 932.
 */
#include "base/code_page_932.h"

bool IsLeadByte932(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

std::size_t Width932(std::wstring_view text) {
    std::size_t width = 0;
    for (wchar_t unit : text) {
        // 0x80 counts as one byte. "aア" is 1 + 2 = 3.
        bool singleByte = unit <= 0x80 || (unit >= 0xFF61 && unit <= 0xFF9F) ||
                          (unit >= 0xF8F0 && unit <= 0xF8F3);
        width += singleByte ? 1 : 2;
    }
    return width;
}
