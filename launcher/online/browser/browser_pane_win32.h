#pragma once
// A web-browser control hosted in a dialog, reached through IWebBrowser2.
// Two exist, kept for the whole run: the news pane of the main dialog
// (control 1005) and the banner pane (control 1030).
#include <windows.h>
#include <exdisp.h>

#include <string>

struct BrowserPane {
    int controlId;
    IWebBrowser2* browser;  // null while no control is attached
};

// Takes the browser of the pane's host control in dialog. Returns the
// control's IUnknown, which the caller releases when its handler ends, or
// null when no control is hosted there (the pane is then left as it was).
IUnknown* AttachBrowserPane(BrowserPane& pane, HWND dialog);

// Shows url in the pane; nothing when the pane is empty.
void NavigateBrowserPane(const BrowserPane& pane, const std::wstring& url);

// Clears the pane's pointer, then releases the browser. The window that owns
// the pane calls it at its WM_DESTROY, while its host control (and with it
// COM) is still up; nothing releases a pane later, at process exit, when COM
// may already be shut down.
void ReleaseBrowserPane(BrowserPane& pane);
