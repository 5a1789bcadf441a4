#pragma once
// The online update (command 1013 of the main dialog): fetch update.ini from
// the update address of launcher.ini, compare its version with the
// launcher's own, and when they differ fetch the update program, check that
// it is the publisher's, start it and close the launcher.
#include <windows.h>

void CheckForUpdate(HWND mainDialog);
