#pragma once
// The display text of a DirectSound or COM result code.
#include <cstdint>

// Writes the text of code (or the default text for a code without one) into
// destination, cut to size bytes and terminated. Returns size.
uint32_t ResultText(int32_t code, char* destination, uint32_t size);
