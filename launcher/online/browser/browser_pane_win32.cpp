/*
 * Connects a BrowserPane to the control in its host window, navigates it and drops it; the pane's
 * browser pointer holds the one reference the pane owns.
 */
#include "online/browser/browser_pane_win32.h"

#include "online/browser/control_host_win32.h"

IUnknown* AttachBrowserPane(BrowserPane& pane, HWND dialog) {
    HWND host = GetDlgItem(dialog, pane.controlId);
    UINT getControl = GetControlMessage();
    if (host == nullptr || getControl == 0) return nullptr;
    // The host answers its registered message with the control's IUnknown, with a reference
    // already added.
    IUnknown* control = reinterpret_cast<IUnknown*>(SendMessageW(host, getControl, 0, 0));
    if (control == nullptr) return nullptr;
    IWebBrowser2* old = pane.browser;
    // The pointer is cleared before the query, so a failed QueryInterface leaves null; the old
    // browser is released only after that.
    pane.browser = nullptr;
    control->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&pane.browser));
    if (old != nullptr) old->Release();
    return control;
}

void NavigateBrowserPane(const BrowserPane& pane, const std::wstring& url) {
    if (pane.browser == nullptr) return;
    VARIANT target;
    VariantInit(&target);
    target.vt = VT_BSTR;
    target.bstrVal = SysAllocString(url.c_str());
    // If the string cannot be allocated, nothing is navigated.
    if (target.bstrVal == nullptr) return;
    VARIANT flags, frame, postData, headers;
    VariantInit(&flags);
    VariantInit(&frame);
    VariantInit(&postData);
    VariantInit(&headers);
    // The four VARIANTs stay VT_EMPTY, so flags, frame, post data and headers take their defaults.
    pane.browser->Navigate2(&target, &flags, &frame, &postData, &headers);
    VariantClear(&target);
}

void ReleaseBrowserPane(BrowserPane& pane) {
    IWebBrowser2* browser = pane.browser;
    // The pointer is cleared first, so nothing reached while Release runs finds it pointing to a
    // freed browser.
    pane.browser = nullptr;
    if (browser != nullptr) browser->Release();
}
