// Starting, stopping and adjusting a loaded sound.
#include <algorithm>
#include <cstring>

#include "core/failure_report.h"
#include "core/pan_position.h"
#include "core/sample_level.h"
#include "device/sound_buffer_win32.h"
#include "core/sound_timing.h"

namespace {

// DirectSound volume runs in hundredths of a decibel from -10000 (silent) to 0, and pan runs from
// -10000 (left) to 10000 (right).
constexpr int32_t kVolumeMin = -10000;
constexpr int32_t kVolumeMax = 0;
constexpr int32_t kPanLeft = -10000;
constexpr int32_t kPanRight = 10000;
// Frequency limits in hertz; SetFrequency lets 0 through, which DirectSound takes as the format's
// own rate.
constexpr uint32_t kFrequencyMin = 100;
constexpr uint32_t kFrequencyMax = 100000;
}  // namespace

// Rewinds and reapplies the stored volume, pan and frequency, so values set before a load take
// effect. A stream always loops, as its thread refills the halves. Device failures are only
// reported, so 0 comes back whenever the sound is ready.
int SoundBuffer::Play() {
    halted = false;
    if (!IsReady()) return 1;
    ReportFailure(buffer8_->SetCurrentPosition(0), report_site::kPlayRewind);
    SetVolume(volume);
    SetPan(pan);
    SetFrequency(frequency);
    if (streaming || loop) {
        ReportFailure(buffer8_->Play(0, 0, DSBPLAY_LOOPING), report_site::kPlayLooping);
    } else {
        ReportFailure(buffer8_->Play(0, 0, 0), report_site::kPlayOnce);
    }
    return 0;
}

// A 3-D sound is placed through its parameters; otherwise only x counts, turned into a pan.
int SoundBuffer::PlayAt(float x, float y, float z) {
    if (use3D_) {
        params3D_.SetPosition(x, y, z);
        Apply3DParameters();
    } else {
        PanFromX(x, y, z);
    }
    return Play();
}

void SoundBuffer::PanFromX(float x, float, float) {
    SetPan(PanForX(x, panExtentMin, panExtentMax));
}

int SoundBuffer::Pause() {
    if (!IsReady()) return 1;
    halted = true;
    ReportFailure(buffer8_->Stop(), report_site::kPauseStop);
    playing = false;
    return 0;
}

int SoundBuffer::Stop() {
    if (Pause() != 0) return 1;
    ReportFailure(buffer8_->SetCurrentPosition(0), report_site::kStopRewind);
    // Raising stopRequest ends the stream thread's loop at its next wake.
    if (streaming && !stream_.state.stopRequest) stream_.state.stopRequest = true;
    return 0;
}

bool SoundBuffer::IsPlaying() {
    // Cleared first, so a sound that is not ready, or a failed status query, reads as stopped.
    playing = false;
    if (!IsReady()) return false;
    DWORD status = 0;
    if (ReportFailure(buffer8_->GetStatus(&status), report_site::kGetStatus) == 0) {
        playing = (status & DSBSTATUS_PLAYING) != 0;
    }
    return playing;
}

int SoundBuffer::SetVolume(int32_t newVolume) {
    // Stored unclamped and before the ready check, so Play applies it after a later load; the
    // device gets it clamped, e.g. 500 becomes 0.
    volume = newVolume;
    if (!IsReady()) return 1;
    const int32_t applied = std::clamp(newVolume, kVolumeMin, kVolumeMax);
    ReportFailure(buffer8_->SetVolume(applied), report_site::kSetVolume);
    return 0;
}

int SoundBuffer::SetPan(int32_t newPan) {
    // A 3-D sound has no pan control.
    if (!IsReady() || use3D_) return 1;
    // pan is kept only once applied, and clamped, e.g. 15000 is kept as 10000.
    const int32_t applied = std::clamp(newPan, kPanLeft, kPanRight);
    ReportFailure(buffer8_->SetPan(applied), report_site::kSetPan);
    pan = applied;
    return 0;
}

// e.g. 50 is raised to 100, 200000 is lowered to 100000, and 0 stays 0; the value is stored only
// when ready.
int SoundBuffer::SetFrequency(uint32_t newFrequency) {
    if (!IsReady()) return 1;
    const uint32_t applied =
        newFrequency == 0 ? 0 : std::clamp(newFrequency, kFrequencyMin, kFrequencyMax);
    ReportFailure(buffer8_->SetFrequency(applied), report_site::kSetFrequency);
    frequency = applied;
    return 0;
}

int32_t SoundBuffer::GetPosition() {
    if (!IsReady()) return 0;
    DWORD playCursor = 0;
    ReportFailure(buffer8_->GetCurrentPosition(&playCursor, nullptr), report_site::kGetPosition);
    // A stream's cursor wraps with its short buffer, so its position comes from the bytes the
    // stream thread counted as played.
    const uint32_t position = streaming ? stream_.state.streamPosition.load() : playCursor;
    return PositionMs(position, format_.nSamplesPerSec, format_.wBitsPerSample, format_.nChannels);
}

float SoundBuffer::GetLevel(uint32_t msAhead) {
    // 0 unless playing; SampleLevel measures the mirrored samples msAhead past the play cursor.
    if (!IsReady() || !IsPlaying()) return 0.0f;
    DWORD playCursor = 0;
    DWORD writeCursor = 0;
    ReportFailure(buffer8_->GetCurrentPosition(&playCursor, &writeCursor),
                  report_site::kLevelPosition);
    DSBCAPS caps{};
    caps.dwSize = sizeof caps;
    ReportFailure(buffer8_->GetCaps(&caps), report_site::kLevelCaps);
    LevelQuery query{};
    query.samples = samples_.get();
    query.sampleBytes = samplesSize_;
    query.bufferBytes = caps.dwBufferBytes;
    query.playCursor = playCursor;
    query.samplesPerSec = format_.nSamplesPerSec;
    query.bitsPerSample = format_.wBitsPerSample;
    query.msAhead = msAhead;
    query.streaming = streaming;
    return SampleLevel(query);
}

int SoundBuffer::Set3DParameters(const DS3DBUFFER* record) {
    if (record == nullptr) return 1;
    // The record lands in the DS3DBUFFER part of params3D_ and is kept even without a 3-D
    // interface.
    std::memcpy(static_cast<DS3DBUFFER*>(&params3D_), record, sizeof(DS3DBUFFER));
    Apply3DParameters();
    return 0;
}

void SoundBuffer::Apply3DParameters() {
    if (buffer3D_ != nullptr) params3D_.Apply(buffer3D_);
}
