/*
 * Connects a BrowserPane to the control inside its dialog's host window, navigates that browser,
 * and drops it again. pane.browser holds one reference to the control's IWebBrowser2, or null.
 */
#include "online/browser_pane_win32.h"

#include <string>

#include "base/system_code_page_win32.h"
#include "online/control_host_win32.h"

IUnknown* AttachBrowserPane(BrowserPane& pane, HWND dialog) {
    HWND host = GetDlgItem(dialog, pane.controlId);
    if (host == nullptr || GetControlMessage() == 0) return nullptr;
    // The answer carries a reference for the caller. It is returned as is, and releasing it is up
    // to the caller.
    IUnknown* control = reinterpret_cast<IUnknown*>(SendMessageA(host, GetControlMessage(), 0, 0));
    if (control == nullptr) return nullptr;
    // The old reference is released only after the new query, and pane.browser stays null when the
    // control has no IWebBrowser2.
    IWebBrowser2* old = pane.browser;
    pane.browser = nullptr;
    control->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&pane.browser));
    if (old != nullptr) old->Release();
    return control;
}

void NavigateBrowserPane(const BrowserPane& pane, const char* url) {
    if (pane.browser == nullptr) return;
    std::wstring wide;
    // url is in the system code page. If it cannot be converted, nothing is navigated.
    if (!SystemTextToWide(url, wide)) return;
    VARIANT target;
    VariantInit(&target);
    target.vt = VT_BSTR;
    target.bstrVal = SysAllocString(wide.c_str());
    if (target.bstrVal == nullptr) return;
    // After VariantInit the optional arguments are VT_EMPTY.
    VARIANT flags, frame, postData, headers;
    VariantInit(&flags);
    VariantInit(&frame);
    VariantInit(&postData);
    VariantInit(&headers);
    pane.browser->Navigate2(&target, &flags, &frame, &postData, &headers);
    // Frees the BSTR allocated above.
    VariantClear(&target);
}

void ReleaseBrowserPane(BrowserPane& pane) {
    IWebBrowser2* browser = pane.browser;
    pane.browser = nullptr;
    if (browser != nullptr) browser->Release();
}
