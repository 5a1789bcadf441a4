/*
 * Runs IsDirectXReady on a separate thread from Start and hands its result to Answer.
 */
#include "shell/directx_startup_probe_win32.h"

#include <system_error>

#include "shell/directx_probe_win32.h"

DirectXStartupProbe::~DirectXStartupProbe() {
    if (answer_.valid()) answer_.wait();
}

void DirectXStartupProbe::Start() {
    try {
        answer_ = std::async(std::launch::async, IsDirectXReady);
    } catch (const std::system_error&) {
        answer_ = std::future<bool>();
    }
}

bool DirectXStartupProbe::Answer() {
    if (!answer_.valid()) return IsDirectXReady();
    // get() invalidates the future, so a second Answer finds it invalid and runs the probe again
    // on the calling thread.
    return answer_.get();
}
