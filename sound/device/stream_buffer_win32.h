#pragma once
// The stream of a streamed sound: a DirectSound buffer of half a second that
// plays looping while the sound's stream thread refills whichever half is not
// playing, from the stream's source (a wave file here, or the decoder of a
// subclass). It keeps the buffer's notification interface, the stream's size,
// the wave file of a wave stream, and the thread's life
// (stream/stream_state_win32.h).
//
// Threading: the game's thread runs every operation but the loop and the
// refills after the first, which run on the stream thread. What the two share
// lives in the stream's state (stream/stream_state_win32.h, which states the
// rule). Besides it, the stream thread reads what the game's thread sets
// before the thread starts and leaves alone until it has ended (the buffer
// interface, the format, the stream's size and source), writes the half of
// the buffer and of the mirror that is not playing (GetLevel reads near the
// play cursor, in the other half), reads the sound's `loop`, and at the end of
// a stream calls the sound's Stop, which writes `halted` and `playing`. `loop`,
// `halted` and `playing` are single bytes of the game's record, written whole.
#include "device/direct_sound_win32.h"

#include <cstdint>

#include "core/failure_report.h"
#include "core/report_sites.h"
#include "decode/wave_file_reader.h"
#include "device/loaded_buffer_win32.h"
#include "device/sound_operation_win32.h"
#include "sound_api.h"
#include "stream/refill_failures.h"
#include "stream/stream_state_win32.h"

class StreamBuffer {
  public:
    // Seconds of sound the buffer holds, and how often the thread looks at
    // the cursors.
    static constexpr float kSeconds = 0.5f;
    static constexpr uint32_t kPollMs = 10;

    // sound: the sound whose stream it is (the thread reads its `loop` and
    // ends the stream with its Stop); buffer: the sound's loaded buffer.
    StreamBuffer(SoundBase& sound, LoadedBuffer& buffer, FailureReports& reports);
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    // Opens fileName as a wave stream on device with buffer flags. 1, with
    // nothing held, when the file cannot be opened as a wave whose format
    // DirectSound plays, or when any step fails.
    int OpenWave(SoundOperation& op, IDirectSound8* device, uint32_t flags, const char* fileName);
    // Opens a stream of bufferFormat from source: the buffer of half a second,
    // its notification interface, the mirror, half 0 from source and the
    // thread (which fills half 1 at once). Each step reports at its site of
    // sites. On failure 1, with everything it acquired released.
    int Open(SoundOperation& op, IDirectSound8* device, uint32_t flags,
             const WAVEFORMATEX& bufferFormat, PcmSource* source, const StreamOpenSites& sites);
    // 1 when a thread runs already, or the notifications or the thread cannot
    // be set up.
    int StartThread(SoundOperation& op);
    // Whether the stream thread still streams.
    bool IsThreadAlive();
    // Ends the stream thread (stream/stream_state_win32.h); label names the
    // caller in the debugger output of a termination. false when an end of
    // the thread is under way already, further down this thread's calls (the
    // game's code that its wait let through called the library): that one
    // ends it.
    bool StopThread(const char* label, ThreadEnd end = ThreadEnd::kJoin);
    // Asks the thread to end at its next look (a stream that is stopped).
    void RequestStop();
    // Refills half (0 or 1) from the source, or takes the step that follows
    // the end of the source (stream/half_refill.h). 1 when the stream is over
    // (the thread then leaves its loop). A failed refill is reported once per
    // stream; a few in a row end the stream (stream/refill_failures.h).
    int RefillHalf(uint32_t half);
    // Releases the notification interface and forgets the stream: its size,
    // source and counters. The wave file is closed.
    void Release();

    IDirectSoundNotify* notify() const { return notify_; }
    uint32_t bytes() const { return bytes_; }
    // The thread's life and what it shares with the game's thread.
    StreamState& state() { return state_; }

  private:
    // The stream thread's loop, and the end of a stream whose loop the game's
    // exception ended (as after refills that failed for good).
    static void Loop(void* stream);
    static void EndAbandoned(void* stream);
    // Stops the buffer without a report: the stream ends after a failure that
    // was reported already.
    void EndQuietly();

    SoundBase& sound_;
    LoadedBuffer& buffer_;
    FailureReports& reports_;
    IDirectSoundNotify* notify_ = nullptr;
    uint32_t bytes_ = 0;
    // The wave file of a wave stream.
    WaveFileReader reader_;
    // What the refill reads: reader_, or a subclass's decoder.
    PcmSource* source_ = nullptr;
    // The stream thread's, once it runs.
    RefillFailures failures_;
    StreamState state_;
    // An end of the thread is under way on the game's thread.
    bool ending_ = false;
};
