#include "shell/directx_version.h"

bool IsDirectXVersionSufficient(std::uint32_t major, char letter) {
    if (major > 9) return true;
    // A signed comparison: a lead byte of 0x80 or above is below "c".
    return static_cast<signed char>(letter) >= static_cast<signed char>('c');
}
