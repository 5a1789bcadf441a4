#pragma once
// Our own control host: windows of the class "AtlAxWin" that create the COM
// control named by their window text (a CLSID string) and keep it in place,
// and the preparation of dialog templates whose controls name such a class.
// Everything here runs on the launcher's one thread; the host keeps nothing
// of its own beyond its windows.
#include <windows.h>

// Registers "WM_ATLGETHOST", "WM_ATLGETCONTROL" and the host window class of
// instance (once: a second set-up finds the class). Run before each dialog
// that hosts a control. False when the class cannot be registered.
bool SetUpControlHost(HINSTANCE instance);

// The registered "WM_ATLGETCONTROL" message, asked from the system: sent to a
// host window it answers with the control's IUnknown, carrying a reference
// for the caller, or 0.
UINT GetControlMessage();

// A dialog template ready for the dialog manager: either the resource itself
// or a converted copy in a block of our own.
struct HostTemplate {
    const DLGTEMPLATE* dialog = nullptr;
    HGLOBAL block = nullptr;  // set when the template is a converted copy
};

// Finds dialog template id (and its control-initialisation data, type 240,
// when present) and converts it. False when the template is missing or
// unreadable; no dialog can then be made from it.
bool LoadHostTemplate(HINSTANCE instance, int id, HostTemplate& result);
// Frees a converted copy (GlobalFree); the resource itself needs nothing.
void FreeHostTemplate(HostTemplate& result);
