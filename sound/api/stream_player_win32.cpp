#include "api/stream_player_win32.h"

namespace {

// Built by the library's static initialisation, before the game can call
// anything; its destruction is on the library's exit list, which runs when
// the library is unloaded.
class StaticStreamPlayer {
  public:
    StaticStreamPlayer() {
        sound.streaming = true;
        sound.loop = true;
    }
    // The exit list runs inside the system's detach of the library, under
    // the loader lock, where a thread cannot exit: the stream thread is ended
    // once it has finished its loop, without waiting for it to exit (see
    // stream/stream_state_win32.h). Then the player closes as usual.
    ~StaticStreamPlayer() { sound.StopStreamThread("unload", ThreadEnd::kAtUnload); }

    VorbisSound sound;
};

StaticStreamPlayer streamPlayer;

}  // namespace

VorbisSound& StreamPlayer() { return streamPlayer.sound; }

void ShutDownStreamPlayer() { streamPlayer.sound.Close(); }
