#pragma once
// The platform's own DirectSound device, as the tests that listen to the
// capture file use it.
#include "device/direct_sound_win32.h"

// The default device at the priority level for the desktop window; null (with
// a message on standard error) when it cannot be opened.
IDirectSound8* OpenRealDevice();
