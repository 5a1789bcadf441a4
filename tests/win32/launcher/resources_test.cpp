// The templates, bitmap and icons inside the built launcher.exe, read back
// from the program file as the dialog manager and the loader see them.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/browser/dialog_template.h"
#include "resources/resource_ids.h"
#include "test_support.h"

namespace {

// Every lookup uses this language, so a resource stored under any other language is treated as
// missing.
constexpr WORD kJapanese = MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT);
const std::u16string kFont = u"ＭＳ Ｐゴシック";
const std::u16string kBrowser = u"{8856F961-340A-11D0-A96B-00C04FD705A2}";

class LauncherResources : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string path = test::BuildFolder() + "\\launcher.exe";
        // Maps launcher.exe as a data file, so its resources can be read without running any of
        // its code.
        module_ = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module_, nullptr);
    }
    void TearDown() override {
        if (module_ != nullptr) FreeLibrary(module_);
    }
    std::vector<std::uint8_t> Resource(LPCSTR type, int id) {
        HRSRC found = FindResourceExA(module_, type, MAKEINTRESOURCEA(id), kJapanese);
        // Returns an empty vector when nothing is found. Callers then fail their size checks or
        // the template parse, instead of reading through a null pointer.
        if (found == nullptr) return {};
        auto bytes = static_cast<const std::uint8_t*>(LockResource(LoadResource(module_, found)));
        // Copies the bytes out of the mapped image, so the data outlives the FreeLibrary call in
        // TearDown.
        return std::vector<std::uint8_t>(bytes, bytes + SizeofResource(module_, found));
    }
    DialogTemplate Dialog(int id) {
        auto bytes = Resource(RT_DIALOG, id);
        DialogTemplate dialog;
        // Uses EXPECT rather than ASSERT, so a failed parse still returns the default-constructed
        // template and later checks report what differs.
        EXPECT_TRUE(ParseDialogTemplate(bytes.data(), bytes.size(), dialog)) << id;
        return dialog;
    }
    HMODULE module_ = nullptr;
};

struct Control {
    std::uint32_t id;
    std::uint16_t classOrdinal;  // 0: a class name
    std::u16string className;
    std::u16string text;  // empty with a title ordinal: the bitmap id below
    std::uint16_t titleOrdinal;
    std::uint32_t style;
    std::uint32_t exStyle;
    std::int16_t x, y, cx, cy;
};

void ExpectControls(const DialogTemplate& dialog, const std::vector<Control>& expected) {
    // Controls are matched by position, so the template's item order is checked too: IDC_SETTINGS
    // must come last even though it sits between other buttons on screen. A size mismatch returns
    // from this helper only.
    ASSERT_EQ(expected.size(), dialog.items.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Control& want = expected[i];
        const DialogItem& item = dialog.items[i];
        SCOPED_TRACE(want.id);
        EXPECT_EQ(want.id, item.id);
        if (want.classOrdinal != 0) {
            EXPECT_TRUE(item.windowClass.isOrdinal);
            EXPECT_EQ(want.classOrdinal, item.windowClass.ordinal);
        } else {
            // Class names match without regard to case, as the window manager matches them.
            EXPECT_EQ(0,
                      lstrcmpiW(reinterpret_cast<const wchar_t*>(want.className.c_str()),
                                reinterpret_cast<const wchar_t*>(item.windowClass.text.c_str())));
        }
        // A nonzero title ordinal means the item's title must be an ordinal, such as the home page
        // bitmap id on the Static control; otherwise the texts must be equal.
        if (want.titleOrdinal != 0) {
            EXPECT_TRUE(item.title.isOrdinal);
            EXPECT_EQ(want.titleOrdinal, item.title.ordinal);
        } else {
            EXPECT_EQ(want.text, item.title.text);
        }
        // Prints the actual style in hex, so the differing flags can be read from the failure.
        EXPECT_EQ(want.style, item.style) << std::hex << item.style;
        EXPECT_EQ(want.exStyle, item.exStyle);
        EXPECT_EQ(want.x, item.x);
        EXPECT_EQ(want.y, item.y);
        EXPECT_EQ(want.cx, item.cx);
        EXPECT_EQ(want.cy, item.cy);
    }
}

constexpr std::uint32_t kChild = WS_CHILD | WS_VISIBLE;
constexpr std::uint16_t kButton = 0x80;

TEST_F(LauncherResources, MainDialogTemplate) {
    DialogTemplate d = Dialog(IDD_MAIN);
    // The main dialog must use the extended template form; its style is compared as one whole
    // value, so any added or dropped flag fails.
    EXPECT_TRUE(d.extended);
    EXPECT_EQ(0x80C808C4u, d.style);
    EXPECT_EQ(0u, d.exStyle);
    EXPECT_EQ(0, d.x);
    EXPECT_EQ(0, d.y);
    EXPECT_EQ(320, d.cx);
    EXPECT_EQ(190, d.cy);
    EXPECT_EQ(9, d.pointSize);
    EXPECT_EQ(FW_NORMAL, d.weight);
    EXPECT_EQ(0, d.italic);
    EXPECT_EQ(DEFAULT_CHARSET, d.charset);
    EXPECT_EQ(kFont, d.typeface);
    EXPECT_FALSE(d.title.empty());
    const std::uint32_t push = kChild | WS_TABSTOP | BS_PUSHBUTTON;
    const std::uint32_t box = kChild | WS_TABSTOP | BS_AUTOCHECKBOX;
    ExpectControls(
        d,
        {
            {IDC_START_GAME, kButton, u"", u"ｹﾞｰﾑ開始", 0, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON,
             0, 257, 17, 58, 13},
            {IDC_FULL_SCREEN, kButton, u"", u"ﾌﾙｽｸﾘｰﾝ", 0, box, WS_EX_TRANSPARENT, 264, 33, 41, 8},
            {IDC_HARDWARE_CHECK, kButton, u"", u"HWﾁｪｯｸ", 0, box, WS_EX_TRANSPARENT, 264, 43, 41,
             8},
            {IDC_ONLINE_UPDATE, kButton, u"", u"ｵﾝﾗｲﾝｱｯﾌﾟﾃﾞｰﾄ", 0, push, 0, 257, 71, 58, 13},
            {IDC_UNINSTALL, kButton, u"", u"ｹﾞｰﾑのｱﾝｲﾝｽﾄｰﾙ", 0, push, 0, 257, 87, 58, 13},
            {IDC_DIRECTX_DIAGNOSTIC, kButton, u"", u"DirectX診断", 0, push, 0, 257, 103, 58, 13},
            {IDC_EXIT, kButton, u"", u"終了", 0, push, 0, 257, 127, 58, 13},
            {IDC_REFRESH, kButton, u"", u"更新", 0, push, 0, 14, 161, 24, 12},
            {IDC_REFRESH_AT_START, kButton, u"", u"起動時ﾆｭｰｽ更新", 0, box, WS_EX_TRANSPARENT, 45,
             163, 63, 8},
            {IDC_HOME_PAGE, 0, u"Static", u"", IDB_HOME_PAGE, kChild | SS_BITMAP | SS_NOTIFY, 0,
             202, 158, 114, 27},
            {IDC_NEWS_PANE, 0, kBrowser, u"Custom1", 0, kChild, 0, 6, 7, 245, 140},
            {IDC_SETTINGS, kButton, u"", u"詳細設定", 0, push, 0, 257, 55, 58, 13},
        });
}

TEST_F(LauncherResources, DownloadDialogTemplate) {
    DialogTemplate d = Dialog(IDD_DOWNLOAD);
    EXPECT_EQ(0x800000C0u, d.style);
    EXPECT_EQ(0u, d.exStyle);
    EXPECT_EQ(75, d.x);
    EXPECT_EQ(60, d.y);
    EXPECT_EQ(181, d.cx);
    EXPECT_EQ(42, d.cy);
    EXPECT_EQ(9, d.pointSize);
    EXPECT_EQ(kFont, d.typeface);
    ExpectControls(d, {
                          {IDC_DOWNLOAD_PROGRESS, 0, u"msctls_progress32", u"Progress1", 0,
                           kChild | WS_BORDER, 0, 7, 22, 167, 13},
                          {IDC_DOWNLOAD_TEXT, 0x82, u"", u"ｲﾝﾀｰﾈｯﾄからﾌｧｲﾙをﾀﾞｳﾝﾛｰﾄﾞしています", 0,
                           kChild | WS_GROUP | SS_LEFT, 0, 28, 7, 123, 8},
                      });
}

TEST_F(LauncherResources, BannerTemplate) {
    DialogTemplate d = Dialog(IDD_BANNER);
    EXPECT_EQ(0x90000040u, d.style);
    EXPECT_EQ(0x00020000u, d.exStyle);
    EXPECT_EQ(0, d.x);
    EXPECT_EQ(0, d.y);
    EXPECT_EQ(424, d.cx);
    EXPECT_EQ(318, d.cy);
    EXPECT_EQ(9, d.pointSize);
    EXPECT_EQ(kFont, d.typeface);
    // The banner holds one browser control, 419 by 278 units, inside a 424 by 318 dialog.
    ExpectControls(d, {{IDC_BANNER_PANE, 0, kBrowser, u"Custom1", 0, kChild, 0, 0, 0, 419, 278}});
}

// Bitmap 109 and the same picture drawn for 144 and 192 DPI.
TEST_F(LauncherResources, HomePageBitmapsAre200By40AndItsScalesIn24Bits) {
    struct Row {
        int id;
        int width, height;
    } rows[] = {
        {IDB_HOME_PAGE, 200, 40}, {IDB_HOME_PAGE_150, 300, 60}, {IDB_HOME_PAGE_200, 400, 80}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        auto bytes = Resource(RT_BITMAP, row.id);
        // An RT_BITMAP resource begins directly with a BITMAPINFOHEADER, with no file header
        // before it.
        ASSERT_GE(bytes.size(), sizeof(BITMAPINFOHEADER));
        BITMAPINFOHEADER header;
        memcpy(&header, bytes.data(), sizeof header);
        EXPECT_EQ(row.width, header.biWidth);
        EXPECT_EQ(row.height, header.biHeight);
        EXPECT_EQ(24, header.biBitCount);
    }
}

TEST_F(LauncherResources, IconGroupHolds16And32PixelIconsIn24Bits) {
    auto group = Resource(RT_GROUP_ICON, IDI_LAUNCHER);
    ASSERT_GE(group.size(), 6u);
    // A group icon resource has a 6-byte header whose last two bytes are the little-endian count,
    // followed by 14-byte entries.
    std::uint16_t count = group[4] | (group[5] << 8);
    ASSERT_EQ(2, count);
    ASSERT_GE(group.size(), 6u + 14u * count);
    std::vector<int> sizes;
    for (int i = 0; i < count; ++i) {
        const std::uint8_t* entry = group.data() + 6 + 14 * i;
        sizes.push_back(entry[0]);
        // In each entry, bytes 6 and 7 hold the bit count and bytes 12 and 13 hold the id of the
        // RT_ICON resource that contains the image.
        EXPECT_EQ(24, entry[6] | (entry[7] << 8));
        int iconId = entry[12] | (entry[13] << 8);
        auto icon = Resource(RT_ICON, iconId);
        ASSERT_GE(icon.size(), sizeof(BITMAPINFOHEADER));
        BITMAPINFOHEADER header;
        memcpy(&header, icon.data(), sizeof header);
        // Only the width is compared, because an icon image's biHeight covers both its colour and
        // mask parts, which is twice the icon's height.
        EXPECT_EQ(entry[0], header.biWidth);
        EXPECT_EQ(24, header.biBitCount);
    }
    // The entries must be listed in this order: the 16-pixel icon first, then the 32-pixel one.
    EXPECT_EQ((std::vector<int>{16, 32}), sizes);
}

}  // namespace
