/*
 * Probes for DirectX: whether D3D9.DLL loads, and which version the DxDiag provider reports in its
 * system information. QueryDirectXVersion starts COM and walks from the provider to its root
 * container and then to DxDiag_SystemInfo. It reads three properties through ReadSystemInfo and
 * releases each object in reverse order. IsDirectXReady combines the two probes and passes the
 * major number and letter to IsDirectXVersionSufficient.
 */
#include "shell/directx_probe_win32.h"

// The provider's GUIDs are defined here: the import libraries do not carry them.
#include <initguid.h>
#include <dxdiag.h>

#include <string_view>

#include "code_page_932_win32.h"
#include "shell/directx_version.h"

namespace {

// Reads one property of container into value; true when it has type vt.
bool ReadProperty(IDxDiagContainer* container, const wchar_t* name, VARTYPE vt, VARIANT& value) {
    // Clearing first frees whatever an earlier read left in value, so one VARIANT can be reused
    // for every read.
    VariantClear(&value);
    return SUCCEEDED(container->GetProp(name, &value)) && value.vt == vt;
}

HRESULT ReadSystemInfo(IDxDiagContainer* info, DWORD* major, DWORD* minor, char* letter) {
    bool haveMajor = false, haveMinor = false, haveLetter = false;
    VARIANT value;
    VariantInit(&value);
    if (ReadProperty(info, L"dwDirectXVersionMajor", VT_UI4, value)) {
        if (major) *major = value.ulVal;
        haveMajor = true;
    }
    if (ReadProperty(info, L"dwDirectXVersionMinor", VT_UI4, value)) {
        if (minor) *minor = value.ulVal;
        haveMinor = true;
    }
    if (ReadProperty(info, L"szDirectXVersionLetter", VT_BSTR, value) && value.bstrVal != nullptr &&
        SysStringLen(value.bstrVal) > 0) {
        // Only the first byte is wanted: that of the first character, in code
        // page 932 on every system.
        if (letter) *letter = Cp932FromWide(std::wstring_view(value.bstrVal, 1))[0];
        haveLetter = true;
    }
    VariantClear(&value);
    // All three properties must be read for S_OK. A null output pointer is skipped, but its
    // property still counts as read.
    return haveMajor && haveMinor && haveLetter ? S_OK : E_FAIL;
}

}  // namespace

bool HasDirect3D9() {
    // Loading the library and freeing it at once tests only that it is present and loads.
    HMODULE module = LoadLibraryW(L"D3D9.DLL");
    if (module == nullptr) return false;
    FreeLibrary(module);
    return true;
}

HRESULT QueryDirectXVersion(DWORD* major, DWORD* minor, char* letter) {
    // "Already initialised" (S_FALSE) counts as success and is balanced too.
    bool comStarted = SUCCEEDED(CoInitialize(nullptr));
    // result stays E_FAIL unless the system information container is reached.
    HRESULT result = E_FAIL;
    IDxDiagProvider* provider = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_DxDiagProvider, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IDxDiagProvider, reinterpret_cast<void**>(&provider)))) {
        DXDIAG_INIT_PARAMS params{};
        params.dwSize = sizeof params;
        params.dwDxDiagHeaderVersion = DXDIAG_DX9_SDK_VERSION;
        // WHQL checks are turned off; only version properties are read here.
        params.bAllowWHQLChecks = FALSE;
        params.pReserved = nullptr;
        IDxDiagContainer* root = nullptr;
        if (SUCCEEDED(provider->Initialize(&params)) &&
            SUCCEEDED(provider->GetRootContainer(&root))) {
            IDxDiagContainer* info = nullptr;
            if (SUCCEEDED(root->GetChildContainer(L"DxDiag_SystemInfo", &info))) {
                result = ReadSystemInfo(info, major, minor, letter);
                info->Release();
            }
            root->Release();
        }
        provider->Release();
    }
    if (comStarted) CoUninitialize();
    return result;
}

bool IsDirectXReady() {
    if (!HasDirect3D9()) return false;
    DWORD major = 0;
    char letter = 0;
    // The minor number is not needed, so null is passed for it.
    if (QueryDirectXVersion(&major, nullptr, &letter) != S_OK) return false;
    return IsDirectXVersionSufficient(major, letter);
}
