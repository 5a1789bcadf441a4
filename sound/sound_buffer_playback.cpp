// Starting, stopping and adjusting a loaded sound.
#include <algorithm>
#include <cstring>

#include "failure_report.h"
#include "pan_position.h"
#include "sample_level.h"
#include "sound_buffer.h"
#include "sound_timing.h"

namespace {
// Passed to ReportFailure with kSourceName as the location of each DirectSound call.
constexpr int32_t kLinePlayRewind = 327;
constexpr int32_t kLinePlayLooping = 343;
constexpr int32_t kLinePlayOnce = 345;
constexpr int32_t kLineGetStatus = 380;
constexpr int32_t kLinePauseStop = 410;
constexpr int32_t kLineStopRewind = 434;
constexpr int32_t kLineSetVolume = 470;
constexpr int32_t kLineSetPan = 500;
constexpr int32_t kLineSetFrequency = 529;
constexpr int32_t kLineGetPosition = 711;
constexpr int32_t kLineLevelPosition = 730;
constexpr int32_t kLineLevelCaps = 734;

// Limits the applied values are clamped to: volume and pan in hundredths of a decibel, frequency
// in Hz.
constexpr int32_t kVolumeMin = -10000;
constexpr int32_t kVolumeMax = 0;
constexpr int32_t kPanLeft = -10000;
constexpr int32_t kPanRight = 10000;
constexpr uint32_t kFrequencyMin = 100;
constexpr uint32_t kFrequencyMax = 100000;
}  // namespace

// Clears halted even when the buffer is not ready and 1 is returned. It rewinds and then reapplies
// the stored volume, pan and frequency, so a volume set before the buffer was ready takes effect
// here. Failed DirectSound calls are reported, but Play still returns 0.
int SoundBuffer::Play() {
    halted = false;
    if (!IsReady()) return 1;
    ReportFailure(buffer8->SetCurrentPosition(0), kLinePlayRewind, kSourceName);
    SetVolume(volume);
    SetPan(pan);
    SetFrequency(frequency);
    // A streamed sound always plays looping, whatever loop says.
    if (streaming || loop) {
        ReportFailure(buffer8->Play(0, 0, DSBPLAY_LOOPING), kLinePlayLooping, kSourceName);
    } else {
        ReportFailure(buffer8->Play(0, 0, 0), kLinePlayOnce, kSourceName);
    }
    return 0;
}

// A 3-D sound takes the point as its 3-D position; any other sound uses only x, mapped to a pan
// between panExtentMin and panExtentMax.
int SoundBuffer::PlayAt(float x, float y, float z) {
    if (use3D) {
        params3D.SetPosition(x, y, z);
        Set3DParameters(&params3D);
    } else {
        PanFromX(x, y, z);
    }
    return Play();
}

void SoundBuffer::PanFromX(float x, float, float) {
    SetPan(PanForX(x, panExtentMin, panExtentMax));
}

// Stops without rewinding; Play rewinds to 0, so playing again after a Pause starts from the
// beginning.
int SoundBuffer::Pause() {
    if (!IsReady()) return 1;
    halted = true;
    ReportFailure(buffer8->Stop(), kLinePauseStop, kSourceName);
    playing = false;
    return 0;
}

// Pause, then rewind; a streamed sound also raises stopRequest.
int SoundBuffer::Stop() {
    if (Pause() != 0) return 1;
    ReportFailure(buffer8->SetCurrentPosition(0), kLineStopRewind, kSourceName);
    if (streaming && !stopRequest) stopRequest = true;
    return 0;
}

// playing is cleared first, so a buffer that is not ready, or a failed GetStatus, reads as not
// playing.
bool SoundBuffer::IsPlaying() {
    playing = false;
    if (!IsReady()) return false;
    DWORD status = 0;
    if (ReportFailure(buffer8->GetStatus(&status), kLineGetStatus, kSourceName) == 0) {
        playing = (status & DSBSTATUS_PLAYING) != 0;
    }
    return playing;
}

// Stores the unclamped value even when the buffer is not ready, and clamps only what is applied:
// 500 is stored as 500 but applied as 0.
int SoundBuffer::SetVolume(int32_t newVolume) {
    volume = newVolume;
    if (!IsReady()) return 1;
    const int32_t applied = std::clamp(newVolume, kVolumeMin, kVolumeMax);
    ReportFailure(buffer8->SetVolume(applied), kLineSetVolume, kSourceName);
    return 0;
}

// Unlike volume, pan is stored only once applied, and in clamped form: 12000 is stored as 10000.
// When the buffer is not ready or is 3-D, pan is left unchanged.
int SoundBuffer::SetPan(int32_t newPan) {
    // A 3-D sound has no pan control.
    if (!IsReady() || use3D) return 1;
    const int32_t applied = std::clamp(newPan, kPanLeft, kPanRight);
    ReportFailure(buffer8->SetPan(applied), kLineSetPan, kSourceName);
    pan = applied;
    return 0;
}

int SoundBuffer::SetFrequency(uint32_t newFrequency) {
    if (!IsReady()) return 1;
    // 0 passes through unclamped as the data's own rate; 50 becomes 100 and 200000 becomes 100000.
    const uint32_t applied =
        newFrequency == 0 ? 0 : std::clamp(newFrequency, kFrequencyMin, kFrequencyMax);
    ReportFailure(buffer8->SetFrequency(applied), kLineSetFrequency, kSourceName);
    frequency = applied;
    return 0;
}

int32_t SoundBuffer::GetPosition() {
    if (!IsReady()) return 0;
    DWORD playCursor = 0;
    ReportFailure(buffer8->GetCurrentPosition(&playCursor, nullptr), kLineGetPosition, kSourceName);
    // A streamed sound converts streamPosition instead of the buffer's play cursor.
    const uint32_t position = streaming ? streamPosition : playCursor;
    return PositionMs(position, format.nSamplesPerSec, format.wBitsPerSample, format.nChannels);
}

float SoundBuffer::GetLevel(uint32_t msAhead) {
    // Returns 0 unless the sound is playing; the IsPlaying call also refreshes playing.
    if (!IsReady() || !IsPlaying()) return 0.0f;
    DWORD playCursor = 0;
    DWORD writeCursor = 0;
    ReportFailure(buffer8->GetCurrentPosition(&playCursor, &writeCursor), kLineLevelPosition,
                  kSourceName);
    DSBCAPS caps{};
    caps.dwSize = sizeof caps;
    ReportFailure(buffer8->GetCaps(&caps), kLineLevelCaps, kSourceName);
    LevelQuery query{};
    query.samples = samples.get();
    query.sampleBytes = samplesSize;
    query.bufferBytes = caps.dwBufferBytes;
    query.playCursor = playCursor;
    query.samplesPerSec = format.nSamplesPerSec;
    query.bitsPerSample = format.wBitsPerSample;
    query.msAhead = msAhead;
    query.streaming = streaming;
    return SampleLevel(query);
}

// Copies the record into the DS3DBUFFER part of params3D and pushes it to the 3-D buffer if one
// exists; without one the values are only kept.
void SoundBuffer::Set3DParameters(const DS3DBUFFER* record) {
    std::memcpy(static_cast<DS3DBUFFER*>(&params3D), record, sizeof(DS3DBUFFER));
    if (buffer3D != nullptr) params3D.Apply(buffer3D);
}
