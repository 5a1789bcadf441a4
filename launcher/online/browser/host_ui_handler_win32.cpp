#include "online/browser/host_ui_handler_win32.h"

// The answers that keep the browser's own behaviour: S_FALSE where the
// browser then does what it does by itself (its context menu, its tool UI,
// its keys, addresses and data as they are), E_NOTIMPL where it asks for
// something the host does not have.

STDMETHODIMP HostUiHandler::GetHostInfo(DOCHOSTUIINFO* info) {
    if (info == nullptr) return E_POINTER;
    info->dwFlags = DOCHOSTUIFLAG_DPI_AWARE;
    info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
    return S_OK;
}

STDMETHODIMP HostUiHandler::ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) {
    return S_FALSE;
}

STDMETHODIMP HostUiHandler::ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*,
                                   IOleInPlaceFrame*, IOleInPlaceUIWindow*) {
    return S_FALSE;
}

STDMETHODIMP HostUiHandler::HideUI() { return S_OK; }

STDMETHODIMP HostUiHandler::UpdateUI() { return S_OK; }

STDMETHODIMP HostUiHandler::EnableModeless(BOOL) { return S_OK; }

STDMETHODIMP HostUiHandler::OnDocWindowActivate(BOOL) { return S_OK; }

STDMETHODIMP HostUiHandler::OnFrameWindowActivate(BOOL) { return S_OK; }

STDMETHODIMP HostUiHandler::ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) { return S_OK; }

STDMETHODIMP HostUiHandler::TranslateAccelerator(LPMSG, const GUID*, DWORD) { return S_FALSE; }

STDMETHODIMP HostUiHandler::GetOptionKeyPath(LPOLESTR* key, DWORD) {
    if (key != nullptr) *key = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP HostUiHandler::GetDropTarget(IDropTarget*, IDropTarget** target) {
    if (target != nullptr) *target = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP HostUiHandler::GetExternal(IDispatch** external) {
    if (external != nullptr) *external = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP HostUiHandler::TranslateUrl(DWORD, LPWSTR, LPWSTR* translated) {
    if (translated != nullptr) *translated = nullptr;
    return S_FALSE;
}

STDMETHODIMP HostUiHandler::FilterDataObject(IDataObject*, IDataObject** filtered) {
    if (filtered != nullptr) *filtered = nullptr;
    return S_FALSE;
}
