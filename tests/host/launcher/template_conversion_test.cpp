/*
 * Tests the dialog template reader and writer, and ConvertHostedControls. Templates are built byte
 * by byte with Bytes, parsed into DialogTemplate, written back and compared byte for byte.
 * Conversion rewrites each control whose class is a braced CLSID into an AtlAxWin control whose
 * title is the CLSID. It can take that control's creation data from control-initialisation data,
 * and it reports converted, unchanged or malformed.
 */
#include "online/browser/template_conversion.h"

#include <gtest/gtest.h>

#include "online/browser/dialog_template.h"

namespace {

// Builds template bytes by hand, the way a resource compiler lays them out.
class Bytes {
  public:
    // Writes the low byte first, so Word(0x0080) emits 0x80 then 0x00.
    Bytes& Word(std::uint16_t v) {
        data.push_back(static_cast<std::uint8_t>(v));
        data.push_back(static_cast<std::uint8_t>(v >> 8));
        return *this;
    }
    Bytes& Dword(std::uint32_t v) { return Word(v & 0xFFFF).Word(v >> 16); }
    // Writes each UTF-16 unit as a word, then a zero word, so u"" becomes the single word 0.
    Bytes& Str(const std::u16string& s) {
        for (char16_t c : s) Word(c);
        return Word(0);
    }
    // Pads with zeros to a 4-byte boundary, where each control entry must start.
    Bytes& Align() {
        while (data.size() % 4) data.push_back(0);
        return *this;
    }
    Bytes& Raw(std::initializer_list<std::uint8_t> bytes) {
        data.insert(data.end(), bytes);
        return *this;
    }
    std::vector<std::uint8_t> data;
};

const std::u16string kBrowserClsid = u"{8856F961-340A-11D0-A96B-00C04FD705A2}";

// An extended template: a default button (class ordinal 0x80), a control naming a
// CLSID, a control of a named class, a picture with creation data.
std::vector<std::uint8_t> ExtendedTemplate() {
    Bytes b;
    // Word(1).Word(0xFFFF) opens the extended form (version, signature). Then come help id 7,
    // extended style 0, the style, and a count of 4 controls.
    b.Word(1).Word(0xFFFF).Dword(7).Dword(0).Dword(0x80C808C4).Word(4);
    b.Word(0).Word(0).Word(320).Word(190);
    b.Word(0).Word(0).Str(u"Title");
    // The font block: point size 9, weight 400, italic 0, charset 1, then the typeface, all of
    // which the parse test reads back.
    b.Word(9).Word(400).Raw({0, 1}).Str(u"Font");
    // Extended control layout: help id, extended style, style, x, y, cx, cy, then a DWORD id, here
    // 1014.
    b.Align().Dword(0).Dword(0).Dword(0x50010001).Word(257).Word(17).Word(58).Word(13).Dword(1014);
    // An ordinal class is written as 0xFFFF followed by the ordinal. The final Word(0) means no
    // creation data.
    b.Word(0xFFFF).Word(0x0080).Str(u"Start").Word(0);
    b.Align().Dword(0).Dword(0).Dword(0x50000000).Word(6).Word(7).Word(245).Word(140).Dword(1005);
    // A class given as the CLSID string, with the title Custom1. This is the one control the
    // conversion targets.
    b.Str(kBrowserClsid).Str(u"Custom1").Word(0);
    // Extended style 0x20 lets the parse test tell this control's exStyle apart from the others.
    b.Align().Dword(0).Dword(0x20).Dword(0x50000000).Word(1).Word(2).Word(3).Word(4).Dword(77);
    b.Str(u"Edit").Str(u"").Word(0);
    b.Align().Dword(5).Dword(0).Dword(0x5000010E).Word(202).Word(158).Word(114).Word(27);
    // The title is ordinal 109, followed by a size word of 3 and three bytes of creation data. The
    // conversion must leave these untouched.
    b.Dword(1021).Word(0xFFFF).Word(0x0082).Word(0xFFFF).Word(109).Word(3).Raw({9, 8, 7});
    return b.data;
}

std::vector<std::uint8_t> ClassicTemplate() {
    Bytes b;
    // Classic header: style first, then extended style, 1 control, x, y, cx and cy, with no
    // version or signature words.
    b.Dword(0x90000040).Dword(0x20000).Word(1).Word(0).Word(0).Word(424).Word(318);
    b.Word(0).Word(0).Str(u"").Word(9).Str(u"Font");
    b.Align().Dword(0x50000000).Dword(0).Word(0).Word(0).Word(419).Word(278).Word(1030);
    b.Str(kBrowserClsid).Str(u"Custom1").Word(0);
    return b.data;
}

TEST(DialogTemplate, ReadsEveryFieldOfAnExtendedTemplate) {
    auto bytes = ExtendedTemplate();
    DialogTemplate d;
    ASSERT_TRUE(ParseDialogTemplate(bytes.data(), bytes.size(), d));
    EXPECT_TRUE(d.extended);
    EXPECT_EQ(7u, d.helpId);
    EXPECT_EQ(0x80C808C4u, d.style);
    EXPECT_EQ(320, d.cx);
    EXPECT_EQ(190, d.cy);
    EXPECT_EQ(u"Title", d.title);
    EXPECT_EQ(9, d.pointSize);
    EXPECT_EQ(400, d.weight);
    EXPECT_EQ(1, d.charset);
    EXPECT_EQ(u"Font", d.typeface);
    ASSERT_EQ(4u, d.items.size());
    EXPECT_TRUE(d.items[0].windowClass.isOrdinal);
    EXPECT_EQ(0x80, d.items[0].windowClass.ordinal);
    EXPECT_EQ(1014u, d.items[0].id);
    EXPECT_EQ(kBrowserClsid, d.items[1].windowClass.text);
    EXPECT_EQ(u"Custom1", d.items[1].title.text);
    EXPECT_EQ(0x20u, d.items[2].exStyle);
    EXPECT_TRUE(d.items[3].title.isOrdinal);
    EXPECT_EQ(109, d.items[3].title.ordinal);
    EXPECT_EQ((std::vector<std::uint8_t>{9, 8, 7}), d.items[3].creationData);
}

TEST(DialogTemplate, WritesBackTheSameBytes) {
    for (const auto& bytes : {ExtendedTemplate(), ClassicTemplate()}) {
        DialogTemplate d;
        ASSERT_TRUE(ParseDialogTemplate(bytes.data(), bytes.size(), d));
        std::vector<std::uint8_t> out;
        ASSERT_TRUE(WriteDialogTemplate(d, out));
        EXPECT_EQ(bytes, out);
    }
}

// Every prefix shorter than the whole template, down to zero bytes, must fail to parse rather than
// read past the end.
TEST(DialogTemplate, EveryCutTemplateIsRefused) {
    for (const auto& bytes : {ExtendedTemplate(), ClassicTemplate()}) {
        for (std::size_t size = 0; size < bytes.size(); ++size) {
            std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + size);
            DialogTemplate d;
            EXPECT_FALSE(ParseDialogTemplate(cut.data(), cut.size(), d)) << size;
        }
    }
}

TEST(TemplateConversion, TurnsOnlyClsidControlsIntoHostWindows) {
    auto bytes = ExtendedTemplate();
    std::vector<std::uint8_t> out;
    ASSERT_EQ(TemplateConversion::converted,
              ConvertHostedControls(bytes.data(), bytes.size(), nullptr, 0, out));
    DialogTemplate before, after;
    ASSERT_TRUE(ParseDialogTemplate(bytes.data(), bytes.size(), before));
    ASSERT_TRUE(ParseDialogTemplate(out.data(), out.size(), after));
    ASSERT_EQ(before.items.size(), after.items.size());
    // The CLSID moves from the class to the title, and the class becomes the string AtlAxWin.
    // Style, id and size stay the same. With no init data, the creation data is dropped.
    EXPECT_EQ(u"AtlAxWin", after.items[1].windowClass.text);
    EXPECT_FALSE(after.items[1].windowClass.isOrdinal);
    EXPECT_EQ(kBrowserClsid, after.items[1].title.text);
    EXPECT_EQ(before.items[1].style, after.items[1].style);
    EXPECT_EQ(before.items[1].id, after.items[1].id);
    EXPECT_EQ(before.items[1].cx, after.items[1].cx);
    EXPECT_TRUE(after.items[1].creationData.empty());
    // Everything else is as it was.
    after.items[1] = before.items[1];
    std::vector<std::uint8_t> rewritten;
    ASSERT_TRUE(WriteDialogTemplate(after, rewritten));
    EXPECT_EQ(bytes, rewritten);
}

TEST(TemplateConversion, ConvertsClassicTemplatesToo) {
    auto bytes = ClassicTemplate();
    std::vector<std::uint8_t> out;
    ASSERT_EQ(TemplateConversion::converted,
              ConvertHostedControls(bytes.data(), bytes.size(), nullptr, 0, out));
    DialogTemplate after;
    ASSERT_TRUE(ParseDialogTemplate(out.data(), out.size(), after));
    EXPECT_FALSE(after.extended);
    EXPECT_EQ(u"AtlAxWin", after.items[0].windowClass.text);
    EXPECT_EQ(kBrowserClsid, after.items[0].title.text);
    EXPECT_EQ(1030u, after.items[0].id);
}

TEST(TemplateConversion, LeavesTemplatesWithoutClsidControlsAlone) {
    Bytes b;
    b.Word(1).Word(0xFFFF).Dword(0).Dword(0).Dword(0x80000000).Word(1);
    b.Word(0).Word(0).Word(10).Word(10).Word(0).Word(0).Str(u"");
    // A class name that merely contains a brace is no CLSID.
    b.Align().Dword(0).Dword(0).Dword(0x50000000).Word(0).Word(0).Word(1).Word(1).Dword(5);
    b.Str(u"Box{1}").Str(u"").Word(0);
    std::vector<std::uint8_t> out{1, 2, 3};
    EXPECT_EQ(TemplateConversion::unchanged,
              ConvertHostedControls(b.data.data(), b.data.size(), nullptr, 0, out));
}

TEST(TemplateConversion, RefusesUnreadableTemplates) {
    std::vector<std::uint8_t> out;
    auto bytes = ExtendedTemplate();
    // Both a template cut by one byte and a null template of size 0 count as malformed, not
    // unchanged.
    EXPECT_EQ(TemplateConversion::malformed,
              ConvertHostedControls(bytes.data(), bytes.size() - 1, nullptr, 0, out));
    EXPECT_EQ(TemplateConversion::malformed, ConvertHostedControls(nullptr, 0, nullptr, 0, out));
}

// Control-initialisation data: WORD id, WORD message, DWORD length, data; id 0 ends it.
struct InitCase {
    const char* name;
    std::vector<std::uint8_t> init;
    std::vector<std::uint8_t> expected;
};

TEST(TemplateConversion, TakesTheControlsStreamEntryAsCreationData) {
    // Bytes 0xED,0x03 are id 1005 little-endian, the CLSID control's id. They are followed by the
    // message word 0x76,0x03 and length 2,0,0,0, so 0xAA,0xBB becomes the creation data. The entry
    // for id 0x4D is skipped by its length. A different message, a length past the end, an id-0
    // end marker first, or a cut header each give no creation data, yet the template still
    // converts.
    const std::vector<InitCase> cases = {
        {"stream entry for 1005",
         {0xED, 0x03, 0x76, 0x03, 2, 0, 0, 0, 0xAA, 0xBB, 0, 0},
         {0xAA, 0xBB}},
        {"other controls' entries are skipped",
         {0x4D, 0, 0x76, 0x03, 1, 0, 0, 0, 0x11, 0xED, 0x03, 0x76, 0x03, 1, 0, 0, 0, 0x22, 0, 0},
         {0x22}},
        {"another message is not state", {0xED, 0x03, 0x78, 0x03, 1, 0, 0, 0, 0x33, 0, 0}, {}},
        {"entry longer than the data", {0xED, 0x03, 0x76, 0x03, 9, 0, 0, 0, 0x44}, {}},
        {"end marker first", {0, 0, 0x76, 0x03, 1, 0, 0, 0, 0x55}, {}},
        {"cut header", {0xED, 0x03, 0x76}, {}},
    };
    auto bytes = ExtendedTemplate();
    for (const InitCase& c : cases) {
        std::vector<std::uint8_t> out;
        ASSERT_EQ(
            TemplateConversion::converted,
            ConvertHostedControls(bytes.data(), bytes.size(), c.init.data(), c.init.size(), out))
            << c.name;
        DialogTemplate after;
        ASSERT_TRUE(ParseDialogTemplate(out.data(), out.size(), after)) << c.name;
        EXPECT_EQ(c.expected, after.items[1].creationData) << c.name;
        // Item 3's own creation data is never replaced by init data.
        EXPECT_EQ((std::vector<std::uint8_t>{9, 8, 7}), after.items[3].creationData) << c.name;
    }
}

}  // namespace
