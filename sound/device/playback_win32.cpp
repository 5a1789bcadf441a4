/*
 * Drives one sound's DirectSound buffer for the game's record of that sound. Each operation makes
 * a call through the buffer's newer interface and reports the result, then checks Interrupted so
 * that a sound closed by the report's game code is not touched again. Play rewinds and applies the
 * record's volume, pan and frequency again before it starts. Stop builds on Pause. PlayAt either
 * positions a 3-D sound or turns x into a pan. The 3-D settings live in params3D_ and are sent to
 * the buffer whenever it has a 3-D interface.
 */
#include "device/playback_win32.h"

#include <algorithm>
#include <cstring>

#include "core/pan_position.h"
#include "core/sample_level.h"
#include "core/sound_timing.h"

namespace {

// DirectSound attenuation in hundredths of a decibel: -10000 is silence and 0 is full volume.
constexpr int32_t kVolumeMin = -10000;
constexpr int32_t kVolumeMax = 0;
// -10000 is fully left and 10000 is fully right.
constexpr int32_t kPanLeft = -10000;
constexpr int32_t kPanRight = 10000;
// The frequency clamp range in hertz; SetFrequency handles zero separately.
constexpr uint32_t kFrequencyMin = 100;
constexpr uint32_t kFrequencyMax = 100000;

}  // namespace

Playback::Playback(SoundBase& settings, LoadedBuffer& buffer, SoundContext& context)
    : settings_(settings), buffer_(buffer), context_(context) {
    // Starts from default 3-D values, so an Apply3D before any Set3DParameters still sends a
    // complete record.
    params3D_.SetDefaults();
}

int Playback::Play(SoundOperation& op) {
    op.Report(buffer_.buffer8()->SetCurrentPosition(0), report_site::kPlayRewind);
    if (op.Interrupted()) return 1;
    SetVolume(op, settings_.volume);
    if (op.Interrupted()) return 1;
    // A 3-D sound's SetPan returns 1 without reporting anything, so only Interrupted is checked
    // here, not the result.
    SetPan(op, settings_.pan);
    if (op.Interrupted()) return 1;
    SetFrequency(op, settings_.frequency);
    if (op.Interrupted()) return 1;
    // A stream's buffer always plays looping, whatever the loop setting says.
    if (settings_.streaming || settings_.loop) {
        op.Report(buffer_.buffer8()->Play(0, 0, DSBPLAY_LOOPING), report_site::kPlayLooping);
    } else {
        op.Report(buffer_.buffer8()->Play(0, 0, 0), report_site::kPlayOnce);
    }
    return op.Interrupted() ? 1 : 0;
}

int Playback::PlayAt(SoundOperation& op, float x, float y, float z) {
    if (use3D_) {
        params3D_.SetPosition(x, y, z);
        Apply3D();
    } else {
        SetPan(op, PanForX(x, context_.panExtentMin, context_.panExtentMax));
    }
    if (op.Interrupted()) return 1;
    return Play(op);
}

int Playback::Pause(SoundOperation& op) {
    // halted is set before the stop is tried, so it stays true even if the report interrupts;
    // playing is cleared only when it does not.
    settings_.halted = true;
    op.Report(buffer_.buffer8()->Stop(), report_site::kPauseStop);
    if (op.Interrupted()) return 1;
    settings_.playing = false;
    return 0;
}

int Playback::Stop(SoundOperation& op) {
    // Rewinds only after a pause that was not interrupted.
    if (Pause(op) != 0) return 1;
    op.Report(buffer_.buffer8()->SetCurrentPosition(0), report_site::kStopRewind);
    return op.Interrupted() ? 1 : 0;
}

bool Playback::IsPlaying(SoundOperation& op) {
    // Cleared first, so a failed GetStatus leaves the record saying not playing.
    settings_.playing = false;
    DWORD status = 0;
    if (op.Report(buffer_.buffer8()->GetStatus(&status), report_site::kGetStatus) == 0) {
        settings_.playing = (status & DSBSTATUS_PLAYING) != 0;
    }
    return settings_.playing;
}

int Playback::SetVolume(SoundOperation& op, int32_t volume) {
    // Example: 500 becomes 0 and -20000 becomes -10000. Unlike pan and frequency, the applied
    // volume is not stored in settings_.
    const int32_t applied = std::clamp(volume, kVolumeMin, kVolumeMax);
    op.Report(buffer_.buffer8()->SetVolume(applied), report_site::kSetVolume);
    return op.Interrupted() ? 1 : 0;
}

int Playback::SetPan(SoundOperation& op, int32_t pan) {
    // A 3-D sound is refused with 1 and no report, and settings_.pan is left untouched.
    if (use3D_) return 1;
    const int32_t applied = std::clamp(pan, kPanLeft, kPanRight);
    op.Report(buffer_.buffer8()->SetPan(applied), report_site::kSetPan);
    if (op.Interrupted()) return 1;
    settings_.pan = applied;
    return 0;
}

int Playback::SetFrequency(SoundOperation& op, uint32_t frequency) {
    // Zero passes through unclamped, and DirectSound reads it as the buffer's original rate.
    // Otherwise 50 becomes 100 and 150000 becomes 100000.
    const uint32_t applied =
        frequency == 0 ? 0 : std::clamp(frequency, kFrequencyMin, kFrequencyMax);
    op.Report(buffer_.buffer8()->SetFrequency(applied), report_site::kSetFrequency);
    if (op.Interrupted()) return 1;
    // Stores the clamped value, not the requested one.
    settings_.frequency = applied;
    return 0;
}

int32_t Playback::GetPosition(SoundOperation& op, uint32_t streamPosition) {
    DWORD playCursor = 0;
    op.Report(buffer_.buffer8()->GetCurrentPosition(&playCursor, nullptr),
              report_site::kGetPosition);
    if (op.Interrupted()) return 0;
    const WAVEFORMATEX& format = buffer_.format();
    // For a stream, the play cursor is read and reported but not used; the position counts bytes
    // of the source instead of the looping buffer.
    const uint32_t position = settings_.streaming ? streamPosition : playCursor;
    return PositionMs(position, format.nSamplesPerSec, format.wBitsPerSample, format.nChannels);
}

float Playback::GetLevel(SoundOperation& op, uint32_t msAhead) {
    // Not playing, including a failed status query, gives 0.
    if (!IsPlaying(op) || op.Interrupted()) return 0.0f;
    DWORD playCursor = 0;
    DWORD writeCursor = 0;
    op.Report(buffer_.buffer8()->GetCurrentPosition(&playCursor, &writeCursor),
              report_site::kLevelPosition);
    if (op.Interrupted()) return 0.0f;
    DSBCAPS caps{};
    caps.dwSize = sizeof caps;
    op.Report(buffer_.buffer8()->GetCaps(&caps), report_site::kLevelCaps);
    if (op.Interrupted()) return 0.0f;
    LevelQuery query{};
    query.samples = buffer_.samples().get();
    query.sampleBytes = buffer_.samplesSize();
    query.bufferBytes = caps.dwBufferBytes;
    query.playCursor = playCursor;
    query.samplesPerSec = buffer_.format().nSamplesPerSec;
    query.bitsPerSample = buffer_.format().wBitsPerSample;
    query.msAhead = msAhead;
    query.streaming = settings_.streaming;
    return SampleLevel(query);
}

void Playback::Set3DParameters(const DS3DBUFFER& record) {
    // Overwrites only the DS3DBUFFER base; the header's size check keeps Sound3DParams the same
    // size as that record.
    std::memcpy(static_cast<DS3DBUFFER*>(&params3D_), &record, sizeof(DS3DBUFFER));
    Apply3D();
}

void Playback::Attach3D(SoundOperation& op, const ReportSite& site) {
    buffer_.Query3D(op, site);
    // Skipped when the query's report closed the sound; after a failed query buffer3D is null, so
    // Apply3D does nothing.
    if (!op.Interrupted()) Apply3D();
}

void Playback::Apply3D() {
    // Its failure goes to the debugger output, or to the game's callback,
    // which may close the sound; nothing is used after it.
    if (buffer_.buffer3D() != nullptr) params3D_.Apply(buffer_.buffer3D(), context_.reports);
}
