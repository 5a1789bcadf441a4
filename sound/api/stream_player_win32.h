#pragma once
// The stream player: the library's one Ogg Vorbis sound, built when the
// library is loaded (set to stream and to loop, without a device) and
// destroyed from the library's exit list when it is unloaded.
#include "sound_api.h"

SoundBase& StreamPlayer();
