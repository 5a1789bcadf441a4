/*
 * Provides the stream player as a streaming, looping SoundBuffer, and makes CreateOggSound create
 * a plain wave sound.
 */
#include "api/stream_player_win32.h"
#include "api/sound_library_win32.h"
namespace {
struct Player : SoundBuffer {
    Player() {
        streaming = true;
        loop = true;
    }
} player;
}  // namespace
SoundBase& StreamPlayer() { return player; }
SoundBase* SoundLibrary::CreateOggSound(bool use3D) { return CreateSound(use3D); }
