/*
 * Registers and runs a window class that creates a COM control from the CLSID in its window text
 * and hosts it in place, and converts dialog templates so that a dialog can hold such windows.
 * WM_CREATE initialises OLE, creates the control, gives it a HostSite and activates it; WM_SIZE
 * keeps its rectangle; WM_DESTROY closes it; WM_NCDESTROY frees the per-window HostState. Other
 * code reaches the control and the site through two registered messages, and each answer carries
 * an added reference. SetUpControlHost must run before a dialog holding such windows is created,
 * and a template from LoadHostTemplate is freed with FreeHostTemplate after creation.
 */
#include "online/browser/control_host_win32.h"

#include <ole2.h>
#include <ocidl.h>

#include <new>
#include <vector>

#include "online/browser/host_ui_handler_win32.h"
#include "online/browser/template_conversion.h"

namespace {

constexpr wchar_t kHostWindowClassName[] = L"AtlAxWin";
// Registered messages: the same name gives the same number to every caller in the session, so
// every host window and GetControlMessage agree on them.
constexpr wchar_t kGetHostMessageName[] = L"WM_ATLGETHOST";
constexpr wchar_t kGetControlMessageName[] = L"WM_ATLGETCONTROL";

// The site through which the hosted control reaches its container: the
// client site, the in-place site, a frame that asks for nothing, and the
// browser's UI handler, which says that the host is aware of the DPI.
class HostSite final : public IOleClientSite, public IOleInPlaceSite, public IOleInPlaceFrame {
  public:
    // The site starts with one reference, which HostState::site owns; the control takes its own
    // through SetClientSite.
    explicit HostSite(HWND window) : window_(window) {}

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
        if (out == nullptr) return E_POINTER;
        // IUnknown maps to the IOleClientSite base, so every query for it gives the same pointer,
        // as COM identity requires.
        if (iid == IID_IUnknown || iid == IID_IOleClientSite) {
            *out = static_cast<IOleClientSite*>(this);
        } else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite) {
            *out = static_cast<IOleInPlaceSite*>(this);
        } else if (iid == IID_IOleInPlaceUIWindow || iid == IID_IOleInPlaceFrame) {
            *out = static_cast<IOleInPlaceFrame*>(this);
        } else if (iid == IID_IDocHostUIHandler) {
            *out = static_cast<IDocHostUIHandler*>(&uiHandler_);
        } else {
            *out = nullptr;
            // The out pointer is nulled on failure, as COM asks.
            return E_NOINTERFACE;
        }
        // Every pointer handed out, the UI handler's included, adds to the site's own count.
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
    STDMETHODIMP_(ULONG) Release() override {
        ULONG left = --references_;
        // The object deletes itself when its count reaches zero; the private destructor leaves
        // Release as the only way to end it.
        if (left == 0) delete this;
        return left;
    }

    // IOleClientSite
    STDMETHODIMP SaveObject() override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** out) override {
        // Outputs are set to null even when a call fails, so that callers never read garbage.
        if (out) *out = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetContainer(IOleContainer** out) override {
        if (out) *out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP ShowObject() override { return S_OK; }
    STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
    STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }

    // IOleWindow (shared by the in-place site and the frame)
    STDMETHODIMP GetWindow(HWND* out) override {
        if (out == nullptr) return E_POINTER;
        *out = window_;
        return S_OK;
    }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IOleInPlaceSite
    STDMETHODIMP CanInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnUIActivate() override { return S_OK; }
    STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                  LPRECT position, LPRECT clip,
                                  LPOLEINPLACEFRAMEINFO info) override {
        // The frame is handed out with a reference added, since the caller releases it.
        if (frame) {
            *frame = static_cast<IOleInPlaceFrame*>(this);
            AddRef();
        }
        // There is no separate document window; the host's client area serves as both position and
        // clip, so the control fills the host window.
        if (document) *document = nullptr;
        if (position) GetClientRect(window_, position);
        if (clip) GetClientRect(window_, clip);
        if (info) {
            info->fMDIApp = FALSE;
            // The frame window named to the control is the host's parent, which is the dialog.
            info->hwndFrame = GetParent(window_);
            info->haccel = nullptr;
            // No accelerator table is offered.
            info->cAccelEntries = 0;
        }
        return S_OK;
    }
    STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
    STDMETHODIMP OnUIDeactivate(BOOL) override { return S_OK; }
    STDMETHODIMP OnInPlaceDeactivate() override { return S_OK; }
    STDMETHODIMP DiscardUndoState() override { return E_NOTIMPL; }
    STDMETHODIMP DeactivateAndUndo() override { return E_NOTIMPL; }
    STDMETHODIMP OnPosRectChange(LPCRECT) override { return S_OK; }

    // IOleInPlaceUIWindow and IOleInPlaceFrame: the host shows no tool
    // space, menus or status text of the control.
    STDMETHODIMP GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
    // INPLACE_E_NOTOOLSPACE tells the control that no toolbars can be placed.
    STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
    STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
    STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override { return S_OK; }
    STDMETHODIMP InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
    STDMETHODIMP SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
    STDMETHODIMP RemoveMenus(HMENU) override { return E_NOTIMPL; }
    STDMETHODIMP SetStatusText(LPCOLESTR) override { return S_OK; }
    STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }
    // S_FALSE means the frame translates no key, so each key stays with the control.
    STDMETHODIMP TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

  private:
    ~HostSite() = default;
    HWND window_;
    ULONG references_ = 1;
    // The handler is built with the site's client-site interface, so it can refer back to its
    // owner.
    HostUiHandler uiHandler_{*static_cast<IOleClientSite*>(this)};
};

// What one host window holds, kept in its user data. The registered
// messages are asked for once per window: the system gives the same number
// to every asker.
struct HostState {
    UINT getHostMessage = RegisterWindowMessageW(kGetHostMessageName);
    UINT getControlMessage = RegisterWindowMessageW(kGetControlMessageName);
    // This is set only when OleInitialize succeeded, and that is what gates the matching
    // OleUninitialize.
    bool oleInitialised = false;
    HostSite* site = nullptr;
    // The reference from CoCreateInstance; CloseControl releases it.
    IUnknown* control = nullptr;
};

// Loads the saved state (creation data: a count word, then the bytes) or
// starts the control fresh.
void InitialiseControl(IUnknown* control, const CREATESTRUCTW* create) {
    IPersistStreamInit* persist = nullptr;
    if (FAILED(control->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&persist))))
        return;
    // For a dialog item, lpCreateParams points at the item's creation data, a WORD count followed
    // by that many bytes; it is null when there is none.
    const BYTE* data = static_cast<const BYTE*>(create->lpCreateParams);
    WORD size = 0;
    // CopyMemory rather than a cast, since the data need not be aligned for a WORD.
    if (data != nullptr) CopyMemory(&size, data, sizeof size);
    IStream* stream = nullptr;
    // For example, a count of 5 gives a 5-byte block filled from the bytes after the count word.
    if (size > 0) {
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
        if (memory != nullptr) {
            CopyMemory(GlobalLock(memory), data + sizeof size, size);
            GlobalUnlock(memory);
            // With TRUE the stream frees the block at its last release; if no stream could be
            // made, the block is freed here.
            if (FAILED(CreateStreamOnHGlobal(memory, TRUE, &stream))) GlobalFree(memory);
        }
    }
    // Any failure along the way (no data, no memory, no stream) falls back to starting the control
    // fresh.
    if (stream != nullptr) {
        persist->Load(stream);
        stream->Release();
    } else {
        persist->InitNew();
    }
    persist->Release();
}

// Undoes CreateControl in reverse order: deactivate in place, close without saving, detach the
// site, then drop the references to the control and the site. Each pointer is checked first and
// left null afterwards, so a partly built state works too.
void CloseControl(HostState& state) {
    if (state.control != nullptr) {
        IOleInPlaceObject* inPlace = nullptr;
        if (SUCCEEDED(state.control->QueryInterface(IID_IOleInPlaceObject,
                                                    reinterpret_cast<void**>(&inPlace)))) {
            inPlace->InPlaceDeactivate();
            inPlace->Release();
        }
        IOleObject* object = nullptr;
        if (SUCCEEDED(
                state.control->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&object)))) {
            object->Close(OLECLOSE_NOSAVE);
            // Detaching the site lets the control drop its reference to it before the site's own
            // reference is released below.
            object->SetClientSite(nullptr);
            object->Release();
        }
        state.control->Release();
        state.control = nullptr;
    }
    if (state.site != nullptr) {
        state.site->Release();
        state.site = nullptr;
    }
}

bool CreateControl(HWND window, HostState& state, const CREATESTRUCTW* create) {
    wchar_t text[64];
    // A CLSID in braces takes 38 characters, well inside 64; empty window text fails at once.
    if (GetWindowTextW(window, text, 64) == 0) return false;
    CLSID clsid;
    if (FAILED(CLSIDFromString(text, &clsid))) return false;
    // In process only: a control in another process cannot live in this window.
    if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                reinterpret_cast<void**>(&state.control))))
        return false;
    // From here on a failure returns with control and site still set, and WM_CREATE's clean-up
    // releases them.
    state.site = new (std::nothrow) HostSite(window);
    if (state.site == nullptr) return false;
    IOleObject* object = nullptr;
    // On failure object is null, so returning leaves nothing to release.
    if (FAILED(state.control->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&object))))
        return false;
    // Loading the state and activating run only once the control has accepted the site.
    bool placed = SUCCEEDED(object->SetClientSite(static_cast<IOleClientSite*>(state.site)));
    if (placed) {
        InitialiseControl(state.control, create);
        RECT area;
        GetClientRect(window, &area);
        // Activates the control in place over the host's whole client area, without UI activation.
        placed =
            SUCCEEDED(object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr,
                                     static_cast<IOleClientSite*>(state.site), 0, window, &area));
    }
    object->Release();
    return placed;
}

LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // This is null before WM_CREATE stores the state and after WM_NCDESTROY clears it.
    HostState* state = reinterpret_cast<HostState*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
        case WM_CREATE: {
            state = new (std::nothrow) HostState;
            if (state == nullptr) return -1;
            // OLE is initialised once for each host window; every successful call, S_FALSE
            // included, is balanced by one OleUninitialize, either in the failure path below or at
            // WM_NCDESTROY.
            HRESULT ole = OleInitialize(nullptr);
            state->oleInitialised = SUCCEEDED(ole);
            // The state is stored before CreateControl, so messages sent to the window during
            // creation already find it.
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state));
            if (state->oleInitialised &&
                CreateControl(window, *state, reinterpret_cast<CREATESTRUCTW*>(lParam)))
                return 0;
            // The host fails its own creation, and with it the dialog's.
            CloseControl(*state);
            if (state->oleInitialised) OleUninitialize();
            // The slot is cleared before the delete, so no later message reads freed memory.
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            delete state;
            return -1;
        }
        // Keeps the control covering the whole client area, as both position and clip.
        case WM_SIZE:
            if (state != nullptr && state->control != nullptr) {
                IOleInPlaceObject* inPlace = nullptr;
                if (SUCCEEDED(state->control->QueryInterface(IID_IOleInPlaceObject,
                                                             reinterpret_cast<void**>(&inPlace)))) {
                    RECT area;
                    GetClientRect(window, &area);
                    inPlace->SetObjectRects(&area, &area);
                    inPlace->Release();
                }
            }
            return 0;
        case WM_DESTROY:
            // The control closes at WM_DESTROY while OLE is still initialised; the state itself
            // lives until WM_NCDESTROY, the window's last message.
            if (state != nullptr) CloseControl(*state);
            return 0;
        case WM_NCDESTROY:
            if (state != nullptr) {
                SetWindowLongPtrW(window, GWLP_USERDATA, 0);
                if (state->oleInitialised) OleUninitialize();
                delete state;
            }
            // WM_NCDESTROY still goes on to the default procedure.
            return DefWindowProcW(window, message, wParam, lParam);
        default:
            break;
    }
    if (state == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    // The message != 0 test keeps a failed registration, which yields 0, from matching message 0.
    if (message != 0 && message == state->getControlMessage) {
        // Answers null while no control exists; otherwise the caller gets a reference that it must
        // release.
        if (state->control == nullptr) return 0;
        state->control->AddRef();
        return reinterpret_cast<LRESULT>(state->control);
    }
    if (message != 0 && message == state->getHostMessage) {
        if (state->site == nullptr) return 0;
        state->site->AddRef();
        // The site is returned as its IOleClientSite base, the same pointer its IUnknown query
        // gives.
        return reinterpret_cast<LRESULT>(static_cast<IOleClientSite*>(state->site));
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

// Fails when either message cannot be registered. A class already registered for instance, as on a
// second call, counts as set up.
bool SetUpControlHost(HINSTANCE instance) {
    if (RegisterWindowMessageW(kGetHostMessageName) == 0 || GetControlMessage() == 0) return false;
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExW(instance, kHostWindowClassName, &existing)) return true;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = HostWindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    // The system colour index plus one, which is how a class names a system colour brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = kHostWindowClassName;
    return RegisterClassExW(&windowClass) != 0;
}

// Gives the same number on every call for the session, or 0 when registration fails.
UINT GetControlMessage() { return RegisterWindowMessageW(kGetControlMessageName); }

// Finds the dialog resource (RT_DIALOG, type 5) and its initialisation data (RT_DLGINIT, type
// 240), and hands both to ConvertHostedControls.
bool LoadHostTemplate(HINSTANCE instance, int id, HostTemplate& result) {
    // Reset first, so a failed load leaves no stale pointer and no block to free.
    result = HostTemplate{};
    HRSRC found = FindResourceA(instance, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(5));
    if (found == nullptr) return false;
    HGLOBAL loaded = LoadResource(instance, found);
    // Resource memory stays mapped while the module is loaded and needs no unlock or free.
    const BYTE* bytes = static_cast<const BYTE*>(LockResource(loaded));
    if (bytes == nullptr) return false;
    DWORD size = SizeofResource(instance, found);

    const BYTE* init = nullptr;
    DWORD initSize = 0;
    if (HRSRC initFound = FindResourceA(instance, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(240))) {
        init = static_cast<const BYTE*>(LockResource(LoadResource(instance, initFound)));
        // Missing initialisation data goes on as a null pointer with size 0.
        if (init != nullptr) initSize = SizeofResource(instance, initFound);
    }

    std::vector<std::uint8_t> converted;
    switch (ConvertHostedControls(bytes, size, init, initSize, converted)) {
        case TemplateConversion::unchanged:
            // An unchanged template is used straight from the resource, with block left null.
            result.dialog = reinterpret_cast<const DLGTEMPLATE*>(bytes);
            return true;
        case TemplateConversion::malformed:
            return false;
        case TemplateConversion::converted:
            break;
    }
    // A converted template needs memory of its own, because the vector is gone at return; with
    // GMEM_FIXED the handle is itself the pointer.
    result.block = GlobalAlloc(GMEM_FIXED, converted.size());
    if (result.block == nullptr) return false;
    CopyMemory(result.block, converted.data(), converted.size());
    result.dialog = static_cast<const DLGTEMPLATE*>(result.block);
    return true;
}

void FreeHostTemplate(HostTemplate& result) {
    // Only a converted copy is freed; resource memory is never freed here.
    if (result.block != nullptr) GlobalFree(result.block);
    result = HostTemplate{};
}
