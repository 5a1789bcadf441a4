// The control host in this process: dialogs made from converted templates
// host the web-browser control, and fail as a whole when it cannot be made.
#include "online/browser/control_host_win32.h"

#include <windows.h>
#include <exdisp.h>
#include <mshtmhst.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/browser/browser_pane_win32.h"
#include "online/browser/dialog_template.h"
#include "online/browser/template_conversion.h"
#include "resources/resource_ids.h"
#include "test_support.h"

namespace {

INT_PTR CALLBACK QuietProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// A one-control dialog whose control names classText as its class.
std::vector<std::uint8_t> HostedDialog(const std::u16string& classText) {
    DialogTemplate d;
    d.extended = true;
    d.style = WS_POPUP;
    d.cx = 100;
    d.cy = 80;
    DialogItem item;
    item.id = IDC_NEWS_PANE;
    item.style = WS_CHILD | WS_VISIBLE;
    item.cx = 90;
    item.cy = 70;
    item.windowClass.text = classText;
    item.title.text = u"Custom1";
    d.items.push_back(item);
    std::vector<std::uint8_t> bytes, converted;
    EXPECT_TRUE(WriteDialogTemplate(d, bytes));
    EXPECT_EQ(TemplateConversion::converted,
              ConvertHostedControls(bytes.data(), bytes.size(), nullptr, 0, converted));
    return converted;
}

class ControlHost : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(SetUpControlHost(GetModuleHandleA(nullptr))); }
    HWND Create(const std::vector<std::uint8_t>& bytes) {
        return CreateDialogIndirectParamA(GetModuleHandleA(nullptr),
                                          reinterpret_cast<const DLGTEMPLATE*>(bytes.data()),
                                          nullptr, QuietProc, 0);
    }
};

TEST_F(ControlHost, HostsTheBrowserAndHandsOutItsInterface) {
    auto bytes = HostedDialog(u"{8856F961-340A-11D0-A96B-00C04FD705A2}");
    HWND dialog = Create(bytes);
    ASSERT_NE(dialog, nullptr);
    char className[32] = "";
    GetClassNameA(GetDlgItem(dialog, IDC_NEWS_PANE), className, sizeof className);
    EXPECT_STREQ("AtlAxWin", className);

    BrowserPane pane = {IDC_NEWS_PANE, nullptr};
    IUnknown* control = AttachBrowserPane(pane, dialog);
    ASSERT_NE(control, nullptr);
    ASSERT_NE(pane.browser, nullptr);
    // The caller's reference is its own: after releasing it the browser still works.
    control->Release();
    NavigateBrowserPane(pane, L"about:ニュースはありません");
    VARIANT_BOOL busy = VARIANT_FALSE;
    EXPECT_EQ(S_OK, pane.browser->get_Busy(&busy));
    ReleaseBrowserPane(pane);
    EXPECT_EQ(pane.browser, nullptr);
    EXPECT_TRUE(DestroyWindow(dialog));
}

// The browser asks its site for the host's UI handler: the host says it is
// aware of the DPI, so that pages are zoomed with the screen's scale, and
// leaves the rest (double-click, borders, scroll bars) as the browser has it.
TEST_F(ControlHost, TellsTheBrowserTheHostIsDpiAware) {
    auto bytes = HostedDialog(u"{8856F961-340A-11D0-A96B-00C04FD705A2}");
    HWND dialog = Create(bytes);
    ASSERT_NE(dialog, nullptr);
    auto* site = reinterpret_cast<IOleClientSite*>(SendMessageW(
        GetDlgItem(dialog, IDC_NEWS_PANE), RegisterWindowMessageA("WM_ATLGETHOST"), 0, 0));
    ASSERT_NE(site, nullptr);
    IDocHostUIHandler* handler = nullptr;
    ASSERT_EQ(S_OK,
              site->QueryInterface(IID_IDocHostUIHandler, reinterpret_cast<void**>(&handler)));
    DOCHOSTUIINFO info{};
    info.cbSize = sizeof info;
    ASSERT_EQ(S_OK, handler->GetHostInfo(&info));
    EXPECT_EQ(static_cast<DWORD>(DOCHOSTUIFLAG_DPI_AWARE), info.dwFlags);
    EXPECT_EQ(static_cast<DWORD>(DOCHOSTUIDBLCLK_DEFAULT), info.dwDoubleClick);
    // One object: the handler's IUnknown is the site's.
    IUnknown* fromSite = nullptr;
    IUnknown* fromHandler = nullptr;
    ASSERT_EQ(S_OK, site->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&fromSite)));
    ASSERT_EQ(S_OK, handler->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&fromHandler)));
    EXPECT_EQ(fromSite, fromHandler);
    fromSite->Release();
    fromHandler->Release();
    handler->Release();
    site->Release();
    EXPECT_TRUE(DestroyWindow(dialog));
}

TEST_F(ControlHost, AControlThatCannotBeMadeFailsTheWholeDialog) {
    for (const std::u16string& cls : {std::u16string(u"{00000000-0000-0000-0000-0000000000AB}"),
                                      std::u16string(u"{nonsense}")}) {
        auto bytes = HostedDialog(cls);
        EXPECT_EQ(Create(bytes), nullptr);
    }
}

TEST_F(ControlHost, SetUpRegistersTheClassOnceAndTheMessages) {
    WNDCLASSA first{};
    ASSERT_TRUE(GetClassInfoA(GetModuleHandleA(nullptr), "AtlAxWin", &first));
    EXPECT_TRUE(SetUpControlHost(GetModuleHandleA(nullptr)));
    WNDCLASSA second{};
    ASSERT_TRUE(GetClassInfoA(GetModuleHandleA(nullptr), "AtlAxWin", &second));
    EXPECT_EQ(first.lpfnWndProc, second.lpfnWndProc);
    EXPECT_EQ(RegisterWindowMessageA("WM_ATLGETCONTROL"), GetControlMessage());
}

TEST_F(ControlHost, PaneWithoutHostStaysEmpty) {
    auto bytes = HostedDialog(u"{8856F961-340A-11D0-A96B-00C04FD705A2}");
    HWND dialog = Create(bytes);
    ASSERT_NE(dialog, nullptr);
    BrowserPane pane = {4242, nullptr};
    EXPECT_EQ(AttachBrowserPane(pane, dialog), nullptr);
    EXPECT_EQ(pane.browser, nullptr);
    NavigateBrowserPane(pane, L"about:blank");  // skipped, no crash
    DestroyWindow(dialog);
}

TEST_F(ControlHost, TemplatesOfTheLauncherAreFoundAndConverted) {
    std::string path = test::BuildFolder() + "\\launcher.exe";
    HMODULE launcher = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(launcher, nullptr);
    for (int id : {IDD_MAIN, IDD_BANNER}) {
        HostTemplate t;
        ASSERT_TRUE(LoadHostTemplate(launcher, id, t)) << id;
        EXPECT_NE(t.block, nullptr) << id;
        FreeHostTemplate(t);
        EXPECT_EQ(t.block, nullptr);
    }
    HostTemplate plain;
    ASSERT_TRUE(LoadHostTemplate(launcher, IDD_DOWNLOAD, plain));
    EXPECT_EQ(plain.block, nullptr);  // nothing to convert: the resource itself
    EXPECT_NE(plain.dialog, nullptr);
    HostTemplate missing;
    EXPECT_FALSE(LoadHostTemplate(launcher, 4242, missing));
    FreeLibrary(launcher);
}

TEST_F(ControlHost, InitialisationDataBecomesTheHostsCreationData) {
    HostTemplate t;
    ASSERT_TRUE(LoadHostTemplate(GetModuleHandleA(nullptr), 300, t));
    ASSERT_NE(t.block, nullptr);
    DialogTemplate converted;
    ASSERT_TRUE(ParseDialogTemplate(static_cast<const std::uint8_t*>(t.block), GlobalSize(t.block),
                                    converted));
    ASSERT_EQ(1u, converted.items.size());
    EXPECT_EQ(u"AtlAxWin", converted.items[0].windowClass.text);
    EXPECT_EQ((std::vector<std::uint8_t>{0x11, 0x22, 0x33, 0x44}), converted.items[0].creationData);
    // The host hands the saved state to the control; the dialog is made all the same.
    HWND dialog =
        CreateDialogIndirectParamA(GetModuleHandleA(nullptr), t.dialog, nullptr, QuietProc, 0);
    EXPECT_NE(dialog, nullptr);
    if (dialog != nullptr) DestroyWindow(dialog);
    FreeHostTemplate(t);
}

// A pane is released by the window that owns it, at its WM_DESTROY. One still
// held when the program ends is left alone: COM is shut down by then.
TEST(BrowserPanes, NothingReleasesAPaneAfterTheProgramEnds) {
    test::ScratchFolder folder("pane-at-exit");
    std::string record = folder / "record.txt";
    ASSERT_EQ(
        0, test::RunProcess("\"" + test::BuildFolder() + "\\pane_at_exit.exe\" \"" + record + "\"",
                            "", 30000));
    EXPECT_EQ("ended\n", test::ReadFileBytes(record));
}

}  // namespace
