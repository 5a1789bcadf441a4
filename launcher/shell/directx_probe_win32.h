#pragma once
// Whether DirectX 9.0c or later is installed: the Direct3D 9 runtime must
// load, and the DirectX diagnostic provider must report a sufficient version.
// Nothing is cached: every question runs the whole probe again.
#include <windows.h>

bool HasDirect3D9();

// Reads the major and minor version and the first byte of the version letter
// (code page 932). S_OK when all three were read, else E_FAIL; each pointer
// may be null, and an item that was read is stored even on E_FAIL.
HRESULT QueryDirectXVersion(DWORD* major, DWORD* minor, char* letter);

bool IsDirectXReady();
