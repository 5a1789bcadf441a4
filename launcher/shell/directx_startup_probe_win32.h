#pragma once
// The DirectX probe of the start-up (directx_probe_win32.h), started on a
// thread of its own at the process's entry: its time (DxDiag takes most of
// the time to a visible window) passes while the main dialog is made, and
// the dialog waits for its answer where it decides the install mode. The
// start button still asks IsDirectXReady anew each time.
//
// Threading: Start and Answer are called on the launcher's thread; the probe
// runs on its own thread, which shares nothing with it but the answer, handed
// over through the future. The destructor waits for the probe.
#include <future>

class DirectXStartupProbe {
  public:
    DirectXStartupProbe() = default;
    ~DirectXStartupProbe();
    DirectXStartupProbe(const DirectXStartupProbe&) = delete;
    DirectXStartupProbe& operator=(const DirectXStartupProbe&) = delete;

    // Starts the probe; when no thread can start, Answer probes itself.
    void Start();
    // The probe's answer, waited for.
    bool Answer();

  private:
    std::future<bool> answer_;
};
