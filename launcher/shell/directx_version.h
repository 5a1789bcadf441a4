#pragma once
// Whether the DirectX version that the diagnostic provider reports is 9.0c or
// later. The minor version takes no part: only the major and the letter do.
#include <cstdint>

// letter is the first byte of the version letter in code page 932; the
// query fails earlier when the letter text is empty.
bool IsDirectXVersionSufficient(std::uint32_t major, char letter);
