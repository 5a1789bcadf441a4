/*
 * Keeps a sound's 3-D settings in the platform's own record, so that Apply can hand this object
 * straight to SetAllParameters.
 */
#include "device/sound3d_params_win32.h"

void Sound3DParams::SetDefaults() {
    dwSize = sizeof(DS3DBUFFER);
    vPosition = {0.0f, 0.0f, 0.0f};
    vVelocity = {0.0f, 0.0f, 0.0f};
    dwInsideConeAngle = DS3D_MAXCONEANGLE;
    dwOutsideConeAngle = DS3D_MAXCONEANGLE;
    vConeOrientation = {0.0f, 0.0f, 1.0f};
    lConeOutsideVolume = 0;
    flMinDistance = 1.0f;
    flMaxDistance = 1000000000.0f;
    dwMode = DS3DMODE_NORMAL;
}

void Sound3DParams::SetPosition(float x, float y, float z) { vPosition = {x, y, z}; }

HRESULT Sound3DParams::Apply(IDirectSound3DBuffer* target, FailureReports& reports) {
    // Reset before every apply, because Set3DParameters overwrites the whole record, size field
    // included.
    dwSize = sizeof(DS3DBUFFER);
    const HRESULT result = target->SetAllParameters(this, DS3D_IMMEDIATE);
    reports.ReportFailure(result, report_site::kSetAll3DParameters);
    return result;
}
