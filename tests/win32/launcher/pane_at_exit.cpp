// A program that ends while the panes of the launcher's session still hold a
// browser, as when their windows never released them. The stand-in browser
// appends "released" to the file named on the command line whenever it is
// released; main appends "ended" when it returns. Nothing may release a pane
// after that: by then the host windows have shut COM down.
#include <cstdio>

#include "app/launcher_session_win32.h"

namespace {

const char* recordPath = "";

void Note(const char* line) {
    if (std::FILE* record = std::fopen(recordPath, "ab")) {
        std::fputs(line, record);
        std::fclose(record);
    }
}

// Only IUnknown's slots are ever called on a pane's browser when it is released.
class StandInBrowser final : public IUnknown {
  public:
    STDMETHODIMP QueryInterface(REFIID, void** out) override {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 1; }
    STDMETHODIMP_(ULONG) Release() override {
        Note("released\n");
        return 0;
    }
};

StandInBrowser browser;

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    recordPath = argv[1];
    // Ends with the process, as the launcher's own session ends after the host.
    static LauncherSession session(GetModuleHandleA(nullptr));
    IWebBrowser2* standIn = reinterpret_cast<IWebBrowser2*>(static_cast<IUnknown*>(&browser));
    session.newsPane.browser = standIn;
    session.banner.pane.browser = standIn;
    Note("ended\n");
    return 0;
}
