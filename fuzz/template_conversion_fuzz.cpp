// Arbitrary bytes as a dialog template followed by control-initialisation
// data: the conversion must never read outside them, and whatever it writes
// must read back as a template with the same controls.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "online/browser/dialog_template.h"
#include "online/browser/template_conversion.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte splits the input between the template and the initialisation data.
    if (size < 1) return 0;
    std::size_t split = 1 + (size - 1) * data[0] / 255;
    const std::uint8_t* body = data + 1;
    std::size_t templateSize = split - 1;
    std::size_t initSize = size - split;

    DialogTemplate before;
    bool readable = ParseDialogTemplate(body, templateSize, before);
    std::vector<std::uint8_t> out;
    TemplateConversion result =
        ConvertHostedControls(body, templateSize, body + templateSize, initSize, out);
    if (!readable) {
        if (result != TemplateConversion::malformed) std::abort();
        return 0;
    }
    if (result != TemplateConversion::converted) return 0;
    DialogTemplate after;
    if (!ParseDialogTemplate(out.data(), out.size(), after)) std::abort();
    if (after.items.size() != before.items.size()) std::abort();
    for (std::size_t i = 0; i < after.items.size(); ++i) {
        const DialogItem& was = before.items[i];
        const DialogItem& now = after.items[i];
        if (now.id != was.id || now.style != was.style) std::abort();
        bool hosted = !was.windowClass.isOrdinal && !was.windowClass.text.empty() &&
                      was.windowClass.text[0] == u'{';
        if (hosted &&
            (now.windowClass.text != kHostWindowClass || now.title.text != was.windowClass.text))
            std::abort();
        if (!hosted && now.windowClass.text != was.windowClass.text) std::abort();
    }
    return 0;
}
