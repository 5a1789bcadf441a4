#pragma once
// Starting, stopping and adjusting a loaded sound: the DirectSound calls
// behind the sound's playback operations, and its 3-D settings. It works on
// the sound's loaded buffer and on the settings of the game's record of the
// sound (SoundBase: volume, pan, frequency, loop, streaming, playing, halted).
//
// Each operation runs on a sound that is ready (the sound's own operation of
// the same name has made sure), as part of that operation: after every report
// it looks whether the game's code that the report ran closed the sound, and
// then returns its failure value at once.
//
// Threading: the game's thread; at the end of a stream its stream thread
// stops the sound through the sound's Stop.
#include <cstdint>

#include "core/sound_context.h"
#include "device/loaded_buffer_win32.h"
#include "device/sound3d_params_win32.h"
#include "device/sound_operation_win32.h"
#include "sound_api.h"

class Playback {
  public:
    Playback(SoundBase& settings, LoadedBuffer& buffer, SoundContext& context);
    Playback(const Playback&) = delete;
    Playback& operator=(const Playback&) = delete;

    // From the start, with the sound's volume, pan and frequency; looping for
    // a stream or a looping sound.
    int Play(SoundOperation& op);
    // Placed first: the 3-D position, or the pan from x over the library's pan
    // extent.
    int PlayAt(SoundOperation& op, float x, float y, float z);
    int Pause(SoundOperation& op);
    // Pause, then back to the start.
    int Stop(SoundOperation& op);
    bool IsPlaying(SoundOperation& op);
    // Each clamped to DirectSound's range. A 3-D sound has no pan control.
    int SetVolume(SoundOperation& op, int32_t volume);
    int SetPan(SoundOperation& op, int32_t pan);
    int SetFrequency(SoundOperation& op, uint32_t frequency);
    // In milliseconds: of the play cursor, or for a stream of streamPosition,
    // the bytes of its source played.
    int32_t GetPosition(SoundOperation& op, uint32_t streamPosition);
    float GetLevel(SoundOperation& op, uint32_t msAhead);

    // A 3-D sound has a 3-D interface instead of a pan control. Set when the
    // sound is attached to a device.
    bool use3D() const { return use3D_; }
    void SetUse3D(bool on) { use3D_ = on; }
    const Sound3DParams& params3D() const { return params3D_; }
    // Keeps the position of a 3-D sound for its next play (PlayAt of a sound
    // that is not ready yet).
    void KeepPosition(float x, float y, float z) {
        if (use3D_) params3D_.SetPosition(x, y, z);
    }
    // Keeps a copy of record and applies it when the buffer has a 3-D
    // interface.
    void Set3DParameters(const DS3DBUFFER& record);
    // Obtains the 3-D interface of a buffer just made (a failure is reported
    // at site) and applies the kept settings to it.
    void Attach3D(SoundOperation& op, const ReportSite& site);

  private:
    void Apply3D();

    SoundBase& settings_;
    LoadedBuffer& buffer_;
    SoundContext& context_;
    bool use3D_ = false;
    Sound3DParams params3D_{};
};
