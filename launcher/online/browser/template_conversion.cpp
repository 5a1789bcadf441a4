/*
 * Parses the template, turns each item whose class is a string starting with "{" into a
 * host-window item, and attaches that control's saved state from the initialisation data. The
 * template is written back only when at least one item changed.
 */
#include "online/browser/template_conversion.h"

#include "online/browser/dialog_template.h"

namespace {

bool NamesClsid(const TemplateName& windowClass) {
    return !windowClass.isOrdinal && !windowClass.text.empty() && windowClass.text[0] == u'{';
}

// The data of the first stream entry for control id; false when there is none.
bool FindStreamData(const std::uint8_t* data, std::size_t size, std::uint32_t id,
                    std::vector<std::uint8_t>& out) {
    std::size_t pos = 0;
    // size - pos cannot wrap, because pos only grows by lengths already checked against what
    // remains.
    while (data != nullptr && size - pos >= 8) {
        const std::uint8_t* entry = data + pos;
        std::uint16_t entryId = static_cast<std::uint16_t>(entry[0] | (entry[1] << 8));
        std::uint16_t message = static_cast<std::uint16_t>(entry[2] | (entry[3] << 8));
        std::uint32_t length = entry[4] | (entry[5] << 8) | (entry[6] << 16) |
                               (static_cast<std::uint32_t>(entry[7]) << 24);
        if (entryId == 0) return false;  // end of the list
        pos += 8;
        // A length that runs past the data ends the search, so nothing after a bad entry is used.
        if (length > size - pos) return false;
        // Entries for other controls or other messages are skipped, and so is stream data too long
        // for the 16-bit creation-data count.
        if (entryId == id && message == kInitFromStream && length <= 0xFFFF) {
            out.assign(data + pos, data + pos + length);
            return true;
        }
        pos += length;
    }
    return false;
}

}  // namespace

TemplateConversion ConvertHostedControls(const std::uint8_t* dialogTemplate, std::size_t size,
                                         const std::uint8_t* dlgInit, std::size_t dlgInitSize,
                                         std::vector<std::uint8_t>& out) {
    DialogTemplate dialog;
    if (!ParseDialogTemplate(dialogTemplate, size, dialog)) return TemplateConversion::malformed;
    bool changed = false;
    for (DialogItem& item : dialog.items) {
        if (!NamesClsid(item.windowClass)) continue;
        // The class string moves to the title, the window text from which the host takes the
        // CLSID. The class becomes the host's.
        item.title = item.windowClass;
        item.windowClass = TemplateName{};
        item.windowClass.text = kHostWindowClass;
        std::vector<std::uint8_t> state;
        // Without a matching stream entry, the item keeps its own creation data.
        if (FindStreamData(dlgInit, dlgInitSize, item.id, state)) item.creationData = state;
        changed = true;
    }
    if (!changed) return TemplateConversion::unchanged;
    return WriteDialogTemplate(dialog, out) ? TemplateConversion::converted
                                            : TemplateConversion::malformed;
}
