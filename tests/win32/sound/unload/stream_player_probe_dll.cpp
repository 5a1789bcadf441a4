// A DLL made of the sound library's objects as sound.dll is, with its static
// stream player, that hands the player out: the unload test drives a stream
// in it and unloads it while the stream plays.
#include "device/stream_player_win32.h"

extern "C" {

SoundBase* SOUND_CALL ProbeStreamPlayer() { return &StreamPlayer(); }

void SOUND_CALL ProbeShutDown() { ShutDownStreamPlayer(); }

}  // extern "C"
