#pragma once
// Prepares a dialog template whose controls name a COM class for the control
// host: every control whose class is a string beginning with "{" becomes a
// host window (class "AtlAxWin") whose text is that class string, the CLSID
// that the host creates.
#include <cstddef>
#include <cstdint>
#include <vector>

inline constexpr char16_t kHostWindowClass[] = u"AtlAxWin";

// Message of a control-initialisation (type 240) entry whose data is the
// control's saved state as a stream; the host loads it into the control.
inline constexpr std::uint16_t kInitFromStream = 0x0376;

enum class TemplateConversion {
    unchanged,  // no control names a CLSID: use the template as it is
    converted,  // out holds the new template
    malformed,  // the template (not the optional initialisation data) cannot be read
};

// dlgInit may be null. Initialisation data for a converted control, taken from
// its first stream entry, becomes the host window's creation data; unreadable
// initialisation data is ignored from the first bad entry on.
TemplateConversion ConvertHostedControls(const std::uint8_t* dialogTemplate, std::size_t size,
                                         const std::uint8_t* dlgInit, std::size_t dlgInitSize,
                                         std::vector<std::uint8_t>& out);
