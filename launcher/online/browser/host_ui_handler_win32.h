#pragma once
// What the control host answers when a hosted browser asks its site for the
// host's UI handler: that the host is aware of the screen's DPI, so that the
// browser zooms its pages by the screen's scale (at 150 % a picture of 468
// pixels fills 702) instead of drawing them as at 96 DPI, small. Everything
// else is left as the browser does it without a handler.
//
// A part of its site: it keeps no count of its own, and its IUnknown is the
// site's, which owns it.
#include <windows.h>
#include <mshtmhst.h>

class HostUiHandler final : public IDocHostUIHandler {
  public:
    explicit HostUiHandler(IUnknown& site) : site_(site) {}
    HostUiHandler(const HostUiHandler&) = delete;
    HostUiHandler& operator=(const HostUiHandler&) = delete;

    // IUnknown, the site's.
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
        return site_.QueryInterface(iid, out);
    }
    STDMETHODIMP_(ULONG) AddRef() override { return site_.AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return site_.Release(); }

    // IDocHostUIHandler
    STDMETHODIMP GetHostInfo(DOCHOSTUIINFO* info) override;
    STDMETHODIMP ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) override;
    STDMETHODIMP ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*, IOleInPlaceFrame*,
                        IOleInPlaceUIWindow*) override;
    STDMETHODIMP HideUI() override;
    STDMETHODIMP UpdateUI() override;
    STDMETHODIMP EnableModeless(BOOL) override;
    STDMETHODIMP OnDocWindowActivate(BOOL) override;
    STDMETHODIMP OnFrameWindowActivate(BOOL) override;
    STDMETHODIMP ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override;
    STDMETHODIMP TranslateAccelerator(LPMSG, const GUID*, DWORD) override;
    STDMETHODIMP GetOptionKeyPath(LPOLESTR* key, DWORD) override;
    STDMETHODIMP GetDropTarget(IDropTarget*, IDropTarget** target) override;
    STDMETHODIMP GetExternal(IDispatch** external) override;
    STDMETHODIMP TranslateUrl(DWORD, LPWSTR, LPWSTR* translated) override;
    STDMETHODIMP FilterDataObject(IDataObject*, IDataObject** filtered) override;

  private:
    IUnknown& site_;
};
