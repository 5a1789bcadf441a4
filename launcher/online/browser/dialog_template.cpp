/*
 * Turns a dialog template's bytes into a DialogTemplate and back again. A bounds-checked
 * little-endian Reader walks the header, the optional font block and each item, and a Writer
 * appends the same fields in the same order to a byte vector. Both take the layout from one flag,
 * which the parser sets from the first two words, so a parsed template that is written again keeps
 * its layout. Item alignment is counted from the block's start in both directions.
 */
#include "online/browser/dialog_template.h"

#include <utility>

namespace {

// No read goes past size_: each one checks the bytes left before it moves pos_. After any failed
// read the caller gives up the whole parse.
class Reader {
  public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool Word(std::uint16_t& value) {
        // Comparing the difference cannot wrap, because pos_ never exceeds size_, and it also
        // avoids overflow in pos_ + 2.
        if (size_ - pos_ < 2) return false;
        // Low byte first: the bytes 0x34 0x12 give 0x1234.
        value = static_cast<std::uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
        pos_ += 2;
        return true;
    }
    bool Short(std::int16_t& value) {
        std::uint16_t word;
        if (!Word(word)) return false;
        value = static_cast<std::int16_t>(word);
        return true;
    }
    bool Dword(std::uint32_t& value) {
        std::uint16_t low, high;
        if (!Word(low) || !Word(high)) return false;
        // The low word comes first: the words 0x0040 then 0x8000 give 0x80000040.
        value = low | (static_cast<std::uint32_t>(high) << 16);
        return true;
    }
    bool Byte(std::uint8_t& value) {
        if (pos_ >= size_) return false;
        value = data_[pos_++];
        return true;
    }
    // A NUL-terminated UTF-16 string.
    bool String(std::u16string& text) {
        text.clear();
        for (;;) {
            std::uint16_t unit;
            if (!Word(unit)) return false;
            if (unit == 0) return true;
            text.push_back(static_cast<char16_t>(unit));
        }
    }
    // A first unit of 0x0000 means the field is absent, and 0xFFFF is followed by a 16-bit ordinal
    // (FFFF 0007 reads as ordinal 7). Any other value is the first character of a NUL-terminated
    // string.
    bool Name(TemplateName& name) {
        std::uint16_t first;
        if (!Word(first)) return false;
        name = TemplateName{};
        if (first == 0) return true;
        if (first == 0xFFFF) {
            name.isOrdinal = true;
            return Word(name.ordinal);
        }
        // The unit already read is part of the string, so it is kept before the rest is read.
        name.text.push_back(static_cast<char16_t>(first));
        std::u16string rest;
        if (!String(rest)) return false;
        name.text += rest;
        return true;
    }
    bool Bytes(std::size_t count, std::vector<std::uint8_t>& out) {
        if (size_ - pos_ < count) return false;
        out.assign(data_ + pos_, data_ + pos_ + count);
        pos_ += count;
        return true;
    }
    // Items start on a DWORD boundary counted from the template's start.
    bool AlignDword() {
        // Rounds up to a multiple of four: position 18 becomes 20, and 20 stays 20.
        std::size_t aligned = (pos_ + 3) & ~static_cast<std::size_t>(3);
        // Fails when the padding itself would run past the end of the data.
        if (aligned > size_) return false;
        pos_ = aligned;
        return true;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// Appends to out, which the constructor clears, so out holds only this template. None of the
// writes can fail.
class Writer {
  public:
    explicit Writer(std::vector<std::uint8_t>& out) : out_(out) { out_.clear(); }

    void Word(std::uint16_t value) {
        out_.push_back(static_cast<std::uint8_t>(value));
        out_.push_back(static_cast<std::uint8_t>(value >> 8));
    }
    void Dword(std::uint32_t value) {
        Word(static_cast<std::uint16_t>(value));
        Word(static_cast<std::uint16_t>(value >> 16));
    }
    void String(const std::u16string& text) {
        for (char16_t unit : text) Word(unit);
        Word(0);
    }
    void Name(const TemplateName& name) {
        if (name.isOrdinal) {
            Word(0xFFFF);
            Word(name.ordinal);
        } else {
            // A non-ordinal empty name writes only the terminator, which is the absent form.
            String(name.text);
        }
    }
    // Pads with zero bytes, measured from the start of out.
    void AlignDword() {
        while (out_.size() % 4 != 0) out_.push_back(0);
    }
    void Bytes(const std::vector<std::uint8_t>& bytes) {
        out_.insert(out_.end(), bytes.begin(), bytes.end());
    }

  private:
    std::vector<std::uint8_t>& out_;
};

// The extended layout puts helpId first, stores exStyle before style and has a 32-bit id. The
// classic layout stores style before exStyle and has a 16-bit id.
bool ParseItem(Reader& in, bool extended, DialogItem& item) {
    if (!in.AlignDword()) return false;
    if (extended) {
        if (!in.Dword(item.helpId) || !in.Dword(item.exStyle) || !in.Dword(item.style))
            return false;
    } else {
        if (!in.Dword(item.style) || !in.Dword(item.exStyle)) return false;
    }
    if (!in.Short(item.x) || !in.Short(item.y) || !in.Short(item.cx) || !in.Short(item.cy))
        return false;
    if (extended) {
        if (!in.Dword(item.id)) return false;
    } else {
        std::uint16_t id;
        if (!in.Word(id)) return false;
        item.id = id;
    }
    // A name that is an empty string is stored as a lone 0x0000, like an absent one.
    std::uint16_t extraCount;
    // The count word gives the number of creation-data bytes that follow, and Bytes fails when
    // fewer remain.
    return in.Name(item.windowClass) && in.Name(item.title) && in.Word(extraCount) &&
           in.Bytes(extraCount, item.creationData);
}

}  // namespace

bool ParseDialogTemplate(const std::uint8_t* data, std::size_t size, DialogTemplate& out) {
    // out is reset first, so fields that this layout does not carry read as zero.
    out = DialogTemplate{};
    if (data == nullptr) return false;
    Reader in(data, size);
    std::uint16_t first, second;
    if (!in.Word(first) || !in.Word(second)) return false;
    // Any other pair of words is the classic style, low word first.
    out.extended = first == 1 && second == 0xFFFF;
    if (out.extended) {
        if (!in.Dword(out.helpId) || !in.Dword(out.exStyle) || !in.Dword(out.style)) return false;
    } else {
        out.style = first | (static_cast<std::uint32_t>(second) << 16);
        if (!in.Dword(out.exStyle)) return false;
    }
    std::uint16_t count;
    if (!in.Word(count) || !in.Short(out.x) || !in.Short(out.y) || !in.Short(out.cx) ||
        !in.Short(out.cy))
        return false;
    if (!in.Name(out.menu) || !in.Name(out.windowClass) || !in.String(out.title)) return false;
    // The font block exists only when DS_SETFONT is set, and its extra fields only in the extended
    // layout.
    if (out.style & kDsSetFont) {
        if (!in.Word(out.pointSize)) return false;
        if (out.extended && (!in.Word(out.weight) || !in.Byte(out.italic) || !in.Byte(out.charset)))
            return false;
        if (!in.String(out.typeface)) return false;
    }
    // Grown item by item: a forged count costs nothing until its items are there.
    for (std::uint16_t i = 0; i < count; ++i) {
        DialogItem item;
        if (!ParseItem(in, out.extended, item)) return false;
        out.items.push_back(std::move(item));
    }
    return true;
}

// The layout follows dialog.extended alone. When false is returned, out holds a partly written
// template.
bool WriteDialogTemplate(const DialogTemplate& dialog, std::vector<std::uint8_t>& out) {
    // The item count must fit the 16-bit field that holds it.
    if (dialog.items.size() > 0xFFFF) return false;
    Writer w(out);
    if (dialog.extended) {
        w.Word(1);
        w.Word(0xFFFF);
        w.Dword(dialog.helpId);
        w.Dword(dialog.exStyle);
        w.Dword(dialog.style);
    } else {
        w.Dword(dialog.style);
        w.Dword(dialog.exStyle);
    }
    w.Word(static_cast<std::uint16_t>(dialog.items.size()));
    // The cast keeps the two's-complement bits: -1 is written as 0xFFFF and parses back as -1.
    w.Word(static_cast<std::uint16_t>(dialog.x));
    w.Word(static_cast<std::uint16_t>(dialog.y));
    w.Word(static_cast<std::uint16_t>(dialog.cx));
    w.Word(static_cast<std::uint16_t>(dialog.cy));
    w.Name(dialog.menu);
    w.Name(dialog.windowClass);
    w.String(dialog.title);
    if (dialog.style & kDsSetFont) {
        w.Word(dialog.pointSize);
        if (dialog.extended) {
            w.Word(dialog.weight);
            // These bytes go to the same vector the Writer appends to, so their order is kept.
            out.push_back(dialog.italic);
            out.push_back(dialog.charset);
        }
        w.String(dialog.typeface);
    }
    for (const DialogItem& item : dialog.items) {
        // The creation-data length must fit its 16-bit count word.
        if (item.creationData.size() > 0xFFFF) return false;
        w.AlignDword();
        if (dialog.extended) {
            w.Dword(item.helpId);
            w.Dword(item.exStyle);
            w.Dword(item.style);
        } else {
            w.Dword(item.style);
            w.Dword(item.exStyle);
        }
        w.Word(static_cast<std::uint16_t>(item.x));
        w.Word(static_cast<std::uint16_t>(item.y));
        w.Word(static_cast<std::uint16_t>(item.cx));
        w.Word(static_cast<std::uint16_t>(item.cy));
        if (dialog.extended) {
            w.Dword(item.id);
        } else {
            // The classic layout has only a 16-bit field for the id.
            if (item.id > 0xFFFF) return false;
            w.Word(static_cast<std::uint16_t>(item.id));
        }
        w.Name(item.windowClass);
        w.Name(item.title);
        w.Word(static_cast<std::uint16_t>(item.creationData.size()));
        w.Bytes(item.creationData);
    }
    return true;
}
