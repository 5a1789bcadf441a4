#pragma once
// The 3-D settings of a sound, kept in the public record of the platform.
#include "device/direct_sound_win32.h"

#include "core/failure_report.h"

struct Sound3DParams : DS3DBUFFER {
    void SetDefaults();
    void SetPosition(float x, float y, float z);
    // Applies the settings at once; a failure goes to the debugger output of
    // reports. Returns the result of the call.
    HRESULT Apply(IDirectSound3DBuffer* target, FailureReports& reports);
};

static_assert(sizeof(Sound3DParams) == 64, "the record of the platform");
