/*
 * Combines the base control flags with optional global focus, 3-D and position-notify flags.
 */
#include "core/buffer_flags.h"

uint32_t BufferFlagsFor(bool withGlobalFocus, bool use3D, bool streaming) {
    using namespace buffer_flag;
    uint32_t flags = kLocDefer | kCtrlVolume | kCtrlPan | kCtrlFrequency;
    if (withGlobalFocus) flags |= kGlobalFocus;
    // With 3-D, the pan control is dropped.
    if (use3D) flags = (flags & ~kCtrlPan) | kCtrl3D | kMute3DAtMaxDistance;
    if (streaming) flags |= kCtrlPositionNotify;
    return flags;
}
