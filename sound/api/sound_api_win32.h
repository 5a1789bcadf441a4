#pragma once
// The entry table: the operations behind the entries of SoundApi and the one
// exported function, GetSoundApi. The entries work on one SoundLibrary, which
// whoever made it attaches here: the DLL's entry point at load, or a test.
#include "api/sound_library_win32.h"

// The library the entries work on from now on (null: none).
void AttachEntries(SoundLibrary* library);

extern "C" SoundApi* SOUND_CALL GetSoundApi();
