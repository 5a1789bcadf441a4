#pragma once
// How the library's own entry points are declared for the game: exported from
// the DLL with the C calling convention.
#ifdef _WIN32
#define SOUND_EXPORT __declspec(dllexport)
#define SOUND_CALL __cdecl
#else
#define SOUND_EXPORT
#define SOUND_CALL
#endif
