#pragma once
// The library's stream player: one VorbisSound, set to stream and to loop,
// that exists from the library's load to its unload. It has no device until
// the game gives it one (Create).
#include "device/vorbis_sound_win32.h"

VorbisSound& StreamPlayer();

// The game's shut-down before it unloads the library: ends the stream
// player's stream and closes it (its thread has ended and its buffer is
// released when this returns); the player keeps its settings and its device
// and may load again. Unloading without it also ends, within the stream
// thread's stop wait at worst, but the system's loader lock is held then.
void ShutDownStreamPlayer();
