#pragma once
// The creation flags of a sound's DirectSound buffer.
#include <cstdint>

namespace buffer_flag {
constexpr uint32_t kCtrl3D = 0x00000010;
constexpr uint32_t kCtrlFrequency = 0x00000020;
constexpr uint32_t kCtrlPan = 0x00000040;
constexpr uint32_t kCtrlVolume = 0x00000080;
constexpr uint32_t kCtrlPositionNotify = 0x00000100;
constexpr uint32_t kGlobalFocus = 0x00008000;
constexpr uint32_t kMute3DAtMaxDistance = 0x00020000;
constexpr uint32_t kLocDefer = 0x00040000;
}  // namespace buffer_flag

// The flags for a buffer of a sound with these settings.
uint32_t BufferFlagsFor(bool withGlobalFocus, bool use3D, bool streaming);
