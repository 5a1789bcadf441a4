// The real launcher.exe on screens of 96, 144 and 192 DPI, with the system's
// visual styles and without them. Wine takes the DPI from
// HKCU\Control Panel\Desktop\LogPixels and the visual styles from the theme
// manager's ThemeActive, both read when a program starts: this program runs
// in a Wine prefix of its own (CMakeLists.txt) and sets both before each
// launcher it starts, so that no other test ever sees them changed.
// The declarations of the DPI calls are those of Windows 10.
#undef _WIN32_WINNT
#undef WINVER
#define _WIN32_WINNT 0x0A00
#define WINVER 0x0A00
#include <windows.h>
#include <psapi.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "resources/resource_ids.h"
#include "screen_capture.h"
#include "test_support.h"
#include "ui_driver.h"

namespace {

constexpr DWORD kTimeout = 30000;
const char kAppName[] = "DpiTest";
const char kDesktopKey[] = "Control Panel\\Desktop";
const char kThemeKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager";
constexpr COLORREF kDialogColour = RGB(255, 249, 227);

void SetDword(const char* key, const char* name, DWORD value) {
    HKEY handle;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                              &handle, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(handle, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                             sizeof value),
              ERROR_SUCCESS);
    RegCloseKey(handle);
}

void SetString(const char* key, const char* name, const char* value) {
    HKEY handle;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                              &handle, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                             lstrlenA(value) + 1),
              ERROR_SUCCESS);
    RegCloseKey(handle);
}

// The screen as the launcher (Wine) sets it for the next program started.
void SetScreen(int dpi, bool themed) {
    SetDword(kDesktopKey, "LogPixels", static_cast<DWORD>(dpi));
    SetString(kThemeKey, "ThemeActive", themed ? "1" : "0");
}

// The dialog base unit b for which units dialog units make pixels
// (MulDiv(units, b, divisor), as the dialog manager computes); 0 when none does.
int BaseUnit(int pixels, int units, int divisor) {
    for (int base = 1; base < 200; ++base) {
        if (MulDiv(units, base, divisor) == pixels) return base;
    }
    return 0;
}

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }
std::string Text(const RECT& r) {
    return std::to_string(Width(r)) + "x" + std::to_string(Height(r)) + " at (" +
           std::to_string(r.left) + ", " + std::to_string(r.top) + ")";
}

// The dark rim of the home-page picture's plate.
bool Rim(COLORREF c) { return GetRValue(c) < 150 && GetGValue(c) < 100 && GetBValue(c) < 60; }

// The file of the common controls that process has loaded; empty when none.
std::wstring CommonControlsOf(DWORD processId) {
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);
    if (process == nullptr) return L"";
    HMODULE modules[512];
    DWORD size = 0;
    std::wstring found;
    if (EnumProcessModules(process, modules, sizeof modules, &size)) {
        for (DWORD i = 0; i < size / sizeof modules[0] && i < 512; ++i) {
            wchar_t path[MAX_PATH];
            if (GetModuleFileNameExW(process, modules[i], path, MAX_PATH) == 0) continue;
            std::wstring file = path;
            std::wstring name = file.substr(file.find_last_of(L'\\') + 1);
            if (lstrcmpiW(name.c_str(), L"comctl32.dll") == 0) found = file;
        }
    }
    CloseHandle(process);
    return found;
}

class LauncherDpi : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // This program reads the launcher's windows and pixels as they are,
        // whatever DPI it started at.
        SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    }
    void SetUp() override {
        folder_ = std::make_unique<test::ScratchFolder>("dpi");
        ASSERT_TRUE(test::CopyFileTo(test::BuildFolder() + "\\launcher.exe", Here("launcher.exe")));
        ASSERT_TRUE(test::WriteFileBytes(
            Here("launcher.ini"),
            std::string("[launcher]\r\nexe=game.exe\r\nappName=") + kAppName +
                "\r\nappTitle=DPI\r\nnews=http://127.0.0.1:9/news.htm\r\nupdateButton=true\r\n"
                "cm=true\r\n[info]\r\nversion=1.00\r\n"));
        // Installed into the launcher's folder, where the banner's files lie.
        ASSERT_TRUE(test::WriteFileBytes(Here("launchar.dat"), std::string(3, '\0')));
        ASSERT_TRUE(test::WriteFileBytes(Here("cm.gif"), test::GifHeader(468, 60)));
        ASSERT_TRUE(test::WriteFileBytes(Here("cm.htm"), "<img src=\"cm.gif\">"));
        test::SetInstallKey(kAppName, folder_->path(), "{D910-0000}");
    }
    void TearDown() override {
        SetScreen(96, true);
        test::DeleteInstallKey(kAppName);
        folder_.reset();
    }
    std::string Here(const std::string& name) const { return *folder_ / name; }

    std::unique_ptr<test::ScratchFolder> folder_;
};

// What the figures of 96 DPI come to at each DPI: the banner window for a
// 468 x 60 picture (the picture zoomed by the browser, plus a one-pixel edge
// on each side), the gap under it, the 2 pixels of the centring; and the
// home-page picture as drawn for that DPI.
struct Row {
    int dpi;
    bool themed;
    int bannerWidth, bannerHeight, gap, shift;
    int pictureWidth, pictureHeight;
};

TEST_F(LauncherDpi, BannerPictureAndCheckBoxesFollowTheScreensDpi) {
    const Row rows[] = {
        {96, true, 470, 62, 4, 2, 200, 40},   {144, true, 704, 92, 6, 3, 300, 60},
        {192, true, 938, 122, 8, 4, 400, 80}, {96, false, 470, 62, 4, 2, 200, 40},
        {144, false, 704, 92, 6, 3, 300, 60}, {192, false, 938, 122, 8, 4, 400, 80},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.dpi) + (row.themed ? " DPI, themed" : " DPI, classic"));
        SetScreen(row.dpi, row.themed);
        test::Process launcher("\"" + Here("launcher.exe") + "\"", folder_->path());
        ASSERT_TRUE(launcher.started());
        HWND main = ui::WaitForDialogWith(launcher.id(), IDC_START_GAME, true, kTimeout);
        ASSERT_NE(main, nullptr);
        HWND banner = ui::WaitForDialogWith(launcher.id(), IDC_BANNER_PANE, true, kTimeout);
        ASSERT_NE(banner, nullptr);

        // The manifest at work: the common controls of version 6.
        std::wstring controls = CommonControlsOf(launcher.id());
        EXPECT_NE(controls.find(L"\\winsxs\\"), std::wstring::npos) << test::Utf8(controls);
        EXPECT_NE(controls.find(L"_6.0."), std::wstring::npos) << test::Utf8(controls);

        // The banner: the scaled window at the scaled place above the dialog,
        // its client area the zoomed picture.
        RECT m, b, client;
        ASSERT_TRUE(GetWindowRect(main, &m));
        ASSERT_TRUE(GetWindowRect(banner, &b));
        ASSERT_TRUE(GetClientRect(banner, &client));
        EXPECT_EQ(Width(b), row.bannerWidth);
        EXPECT_EQ(Height(b), row.bannerHeight);
        EXPECT_EQ(b.bottom, m.top - row.gap);
        EXPECT_EQ(b.left, m.left + (Width(m) - (row.bannerWidth - 2) + row.shift) / 2);
        EXPECT_EQ(Width(client), row.bannerWidth - 2);
        EXPECT_EQ(Height(client), row.bannerHeight - 2);

        // The home-page picture: drawn for the DPI and shown whole in its
        // control, at the control's place in the template, within its box
        // (made smaller where a font makes the box smaller). The dialog's
        // base units come from the news pane, 245 x 140 dialog units.
        RECT pane = ui::GetControlState(main, IDC_NEWS_PANE).rect;
        int baseX = BaseUnit(Width(pane), 245, 4), baseY = BaseUnit(Height(pane), 140, 8);
        ASSERT_GT(baseX, 0);
        ASSERT_GT(baseY, 0);
        int boxWidth = MulDiv(HOME_PAGE_BOX_WIDTH, baseX, 4);
        int boxHeight = MulDiv(HOME_PAGE_BOX_HEIGHT, baseY, 8);
        int pictureWidth = row.pictureWidth, pictureHeight = row.pictureHeight;
        if (pictureWidth > boxWidth) {
            pictureHeight = MulDiv(pictureHeight, boxWidth, pictureWidth);
            pictureWidth = boxWidth;
        }
        RECT picture = ui::GetControlState(main, IDC_HOME_PAGE).rect;
        POINT origin = {0, 0};
        ASSERT_TRUE(ClientToScreen(main, &origin));
        EXPECT_EQ(picture.left, origin.x + MulDiv(202, baseX, 4));
        EXPECT_EQ(picture.top, origin.y + MulDiv(158, baseY, 8));
        EXPECT_EQ(Width(picture), pictureWidth);
        EXPECT_EQ(Height(picture), pictureHeight);
        EXPECT_LE(Width(picture), boxWidth);
        EXPECT_LE(Height(picture), boxHeight);
        // The rectangles as measured, in the test's report.
        RecordProperty(std::to_string(row.dpi) + (row.themed ? "-themed" : "-classic"),
                       "dialog " + Text(m) + ", banner " + Text(b) + ", picture " + Text(picture));
        // Across its middle: the dialog's colour, the picture's margin, its
        // plate's dark rim at both ends, the margin, the dialog's colour.
        // The window may show before the picture is painted: the rim is waited for.
        RECT around = {picture.left - 1, picture.top, picture.right + 1, picture.bottom};
        ScreenShot shot;
        int middle = 0, first = 1, last = 0;
        test::WaitUntil(
            [&] {
                shot = CaptureScreen(around);
                middle = shot.height / 2;
                first = 1;
                last = shot.width - 2;
                while (first < last && !Rim(shot.At(first, middle))) ++first;
                while (last > first && !Rim(shot.At(last, middle))) --last;
                return first < last;
            },
            kTimeout);
        ASSERT_EQ(shot.width, Width(around));
        int margin = MulDiv(2, row.dpi, 96);
        EXPECT_EQ(shot.At(0, middle), kDialogColour);
        EXPECT_EQ(shot.At(shot.width - 1, middle), kDialogColour);
        EXPECT_NEAR(first - 1, margin, 1);
        EXPECT_NEAR(shot.width - 2 - last, margin, 1);

        // Behind the check boxes' labels: the dialog's colour, not the
        // system's grey (their last column lies after the label's text).
        for (int id : {IDC_FULL_SCREEN, IDC_HARDWARE_CHECK, IDC_REFRESH_AT_START}) {
            RECT box = ui::GetControlState(main, id).rect;
            RECT column = {box.right - 1, box.top, box.right, box.bottom};
            ScreenShot edge = CaptureScreen(column);
            ASSERT_EQ(edge.height, Height(box)) << id;
            for (int y = 0; y < edge.height; ++y)
                EXPECT_EQ(edge.At(0, y), kDialogColour) << id << " at " << y;
        }

        ASSERT_TRUE(ui::Click(main, IDC_EXIT));
        EXPECT_EQ(launcher.Wait(kTimeout), 0);
    }
}

}  // namespace
