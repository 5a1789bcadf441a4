// A small DLL made of the sound library's own objects, for the test game:
// it hands out a sound object on a fake device and raises on request, each
// through the same boundary as the library's entries.
#include <stdexcept>

#include "core/sound_exception.h"
#include "device/game_boundary_win32.h"
#include "device/sound_buffer_win32.h"
#include "fake_direct_sound.h"

namespace {
fake::Recorder recorder;
fake::Device device(recorder);
}  // namespace

extern "C" {

// A created sound on the fake device; the game destroys it through slot 0.
SoundBase* SOUND_CALL CreateProbeSound() {
    SoundBuffer* sound = new SoundBuffer;
    SoundCreateInfo info = {&device, 0};
    sound->Create(&info);
    return sound;
}

// Raises a SoundException with message from the probe's own site (line 7).
int SOUND_CALL ProbeRaise(const char* message) {
    return CallFromGame(1, [&]() -> int { ThrowSoundException("probe.cpp", 7, message); });
}

// Throws an exception that is not a SoundException inside the library.
int SOUND_CALL ProbeThrowStray() {
    return CallFromGame(1, []() -> int { throw std::logic_error("stray"); });
}

}  // extern "C"
