#pragma once
// In-memory dialog templates: the classic layout and the extended layout
// (dlgVer 1, signature 0xFFFF), read from and written back to the byte form
// that the dialog manager takes. Strings are UTF-16 as stored in the resource.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A name-or-ordinal field: an ordinal (0xFFFF, value) or a string.
struct TemplateName {
    bool isOrdinal = false;
    std::uint16_t ordinal = 0;
    std::u16string text;  // empty and not an ordinal: the field is absent (0x0000)
};

struct DialogItem {
    std::uint32_t helpId = 0;  // extended layout only
    std::uint32_t exStyle = 0;
    std::uint32_t style = 0;
    std::int16_t x = 0, y = 0, cx = 0, cy = 0;
    std::uint32_t id = 0;  // 16 bits in the classic layout
    TemplateName windowClass;
    TemplateName title;
    std::vector<std::uint8_t> creationData;  // the bytes after the count word
};

struct DialogTemplate {
    bool extended = false;
    std::uint32_t helpId = 0;  // extended layout only
    std::uint32_t exStyle = 0;
    std::uint32_t style = 0;
    std::int16_t x = 0, y = 0, cx = 0, cy = 0;
    TemplateName menu;
    TemplateName windowClass;
    std::u16string title;
    // Present when style has DS_SETFONT; weight, italic and charset are
    // stored only in the extended layout.
    std::uint16_t pointSize = 0;
    std::uint16_t weight = 0;
    std::uint8_t italic = 0;
    std::uint8_t charset = 0;
    std::u16string typeface;
    std::vector<DialogItem> items;
};

inline constexpr std::uint32_t kDsSetFont = 0x40;

// Reads a template. Returns false when the bytes end before the template does
// or a field cannot be represented; out is then unspecified.
bool ParseDialogTemplate(const std::uint8_t* data, std::size_t size, DialogTemplate& out);

// Writes the template in its own layout, every item DWORD-aligned from the
// block's start. Returns false when a count does not fit its 16-bit field.
bool WriteDialogTemplate(const DialogTemplate& dialog, std::vector<std::uint8_t>& out);
