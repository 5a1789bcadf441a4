/*
 * Opens the default DirectSound device at priority level for the desktop window; if creation or
 * the level set fails, it prints that call's result code to standard error and returns null.
 */
#include "real_device.h"

#include <cstdio>

IDirectSound8* OpenRealDevice() {
    IDirectSound8* device = nullptr;
    const HRESULT created = DirectSoundCreate8(nullptr, &device, nullptr);
    if (created != DS_OK) {
        std::fprintf(stderr, "DirectSoundCreate8 failed: 0x%08lX\n",
                     static_cast<unsigned long>(created));
        return nullptr;
    }
    const HRESULT level = device->SetCooperativeLevel(GetDesktopWindow(), DSSCL_PRIORITY);
    if (level != DS_OK) {
        std::fprintf(stderr, "SetCooperativeLevel failed: 0x%08lX\n",
                     static_cast<unsigned long>(level));
        // Releases the created device so that a refused level leaves no reference held.
        device->Release();
        return nullptr;
    }
    return device;
}
