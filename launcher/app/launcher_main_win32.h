#pragma once
#include <windows.h>

// The program's instance handle, for the resources of the dialogs and icons.
extern HINSTANCE launcherInstance;
