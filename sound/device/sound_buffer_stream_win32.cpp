// Streaming: a half-second buffer that plays looping while the sound's stream
// thread refills the half that is not playing, from a wave file here or from
// an Ogg Vorbis decoder (vorbis_sound_win32.cpp). One thread procedure and
// one refill serve both sources.
#include <algorithm>
#include <cstring>
#include <new>

#include "core/failure_report.h"
#include "core/wave_format.h"
#include "device/sound_buffer_win32.h"
#include "stream/half_refill.h"
#include "stream/played_bytes.h"
#include "stream/stream_layout.h"

int SoundBuffer::OpenStream(const char* fileName) {
    // The running thread reads the source: it is not opened again under it.
    if (IsStreamThreadAlive()) return 1;
    WaveFileReader& reader = stream_.reader;
    if (!reader.Open(fileName)) return 1;
    const BufferFormat& fileFormat = reader.format();
    // Refused before any buffer exists, as a whole load refuses it.
    if (CheckWaveFormat(fileFormat.bytes, reader.formatSize()) != WaveFormatCheck::kPlayable) {
        ReportFailure(DSERR_BADFORMAT, report_site::kWaveStreamCreateBuffer);
        reader.Close();
        return 1;
    }
    if (CreateStreamBuffer(*reinterpret_cast<const WAVEFORMATEX*>(fileFormat.bytes), &reader,
                           report_site::kWaveStreamOpen) != 0) {
        reader.Close();
        return 1;
    }
    return 0;
}

int SoundBuffer::CreateStreamBuffer(const WAVEFORMATEX& bufferFormat, PcmSource* source,
                                    const StreamOpenSites& sites) {
    const uint32_t bytesPerSecond =
        bufferFormat.wBitsPerSample / 8u * bufferFormat.nChannels * bufferFormat.nSamplesPerSec;
    const uint32_t bytes =
        StreamBufferBytes(bytesPerSecond, bufferFormat.nBlockAlign, stream_.seconds);
    // The mirror is made first, so that running out of memory leaves nothing
    // to release. Until a refill writes it, it holds silence.
    boost::shared_array<uint8_t> mirror(new (std::nothrow) uint8_t[bytes]);
    if (!mirror) return 1;
    std::memset(mirror.get(), SilenceByte(bufferFormat.wBitsPerSample), bytes);

    const DSBUFFERDESC desc = DescribeBuffer(bufferFormat, bytes);
    stream_.bytes = bytes;

    const auto fail = [this] {
        ReleaseInterfaces();
        stream_.source = nullptr;
        samples_.reset();
        samplesSize_ = 0;
        return 1;
    };
    if (CreateBufferInterfaces(desc, sites.createBuffer, sites.queryBuffer8) != 0) return fail();
    if (ReportFailure(buffer8_->QueryInterface(IID_IDirectSoundNotify,
                                               reinterpret_cast<void**>(&stream_.notify)),
                      sites.queryNotify) != 0) {
        stream_.notify = nullptr;
        return fail();
    }
    samples_ = mirror;
    samplesSize_ = bytes;
    stream_.state.ClearCounters();
    stream_.source = source;
    RefillHalf(0);
    if (StartStreamThread() != 0) return fail();
    if (use3D_) Query3DInterface(sites.query3D);
    return 0;
}

int SoundBuffer::StartStreamThread() {
    if (IsStreamThreadAlive()) return 1;
    // A thread that has finished its loop waits to be let go: it goes first.
    StopStreamThread("StartStreamThread");
    StreamState& state = stream_.state;
    if (!state.CreateNotifications(stream_.bytes / 2)) return 1;
    if (ReportFailure(stream_.notify->SetNotificationPositions(StreamState::kNotifications,
                                                               state.notifyPositions()),
                      report_site::kStreamNotifyPositions) != 0) {
        state.CloseNotifications();
        return 1;
    }
    // From the start of the buffer. Here, not on the new thread: a game that
    // plays the stream right after loading it would otherwise hear its first
    // moment twice, rewound by a thread that started late.
    ReportFailure(buffer8_->SetCurrentPosition(0), report_site::kStreamRewind);
    if (!state.StartThread(StreamThread, this)) {
        state.CloseNotifications();
        return 1;
    }
    return 0;
}

bool SoundBuffer::IsStreamThreadAlive() {
    return stream_.state.IsThreadAlive(report_site::kStreamThreadExitCode);
}

void SoundBuffer::StopStreamThread(const char* label, ThreadEnd end) {
    stream_.state.EndThread(label, end, report_site::kStreamThreadTerminate);
}

unsigned __stdcall SoundBuffer::StreamThread(void* argument) {
    SoundBuffer& sound = *static_cast<SoundBuffer*>(argument);
    const Stream& stream = sound.stream_;
    const StreamThreadHandles handles = stream.state.HandlesForThread();
    const uint32_t halfSize = stream.bytes / 2;
    PlayedBytes played(stream.bytes, stream.source->TotalBytes());
    // Half 0 was filled by the open.
    uint32_t next = 1;
    for (;;) {
        const DWORD waited = WaitForSingleObject(handles.stopEvent, stream.pollMs);
        // Asked to end, or the buffer has stopped (or the wait failed).
        if (sound.stream_.state.stopRequest || waited != WAIT_TIMEOUT) break;
        DWORD playCursor = 0;
        DWORD writeCursor = 0;
        sound.buffer8_->GetCurrentPosition(&playCursor, &writeCursor);
        sound.stream_.state.streamPosition = played.Advance(playCursor, sound.loop);
        if (!MayRefillHalf(next, playCursor, writeCursor, halfSize)) continue;
        if (sound.RefillHalf(next) != 0) break;
        next = 1 - next;
    }
    StreamState::FinishOnStreamThread(handles);
    return 0;
}

int SoundBuffer::RefillHalf(uint32_t half) {
    if (!IsReady() || stream_.source == nullptr) return 1;
    StreamState& state = stream_.state;
    const HalfStep step = StepForHalf(state.endOfData, state.endHalf, half);
    if (step == HalfStep::kStop) {
        // The half with the last sound has played to its end; the other one
        // holds silence. Stopping the buffer signals the stop event too.
        Stop();
        return 1;
    }
    const uint32_t halfSize = stream_.bytes / 2;
    void* region1 = nullptr;
    void* region2 = nullptr;
    DWORD length1 = 0;
    DWORD length2 = 0;
    if (ReportFailure(
            buffer8_->Lock(half * halfSize, halfSize, &region1, &length1, &region2, &length2, 0),
            report_site::kStreamLock) != 0) {
        // Skipped; the thread tries again.
        return 0;
    }
    // Never more than the half, whatever the regions claim.
    const uint32_t bytes1 = region1 == nullptr ? 0 : std::min<uint32_t>(length1, halfSize);
    const uint32_t bytes2 = region2 == nullptr ? 0 : std::min<uint32_t>(length2, halfSize - bytes1);
    uint8_t* const regions[2] = {static_cast<uint8_t*>(region1), static_cast<uint8_t*>(region2)};
    const uint32_t lengths[2] = {bytes1, bytes2};
    const uint8_t silence = SilenceByte(format_.wBitsPerSample);
    bool ended = step == HalfStep::kSilence;
    uint32_t soundBytes = 0;
    for (int i = 0; i < 2; ++i) {
        if (lengths[i] == 0) continue;
        if (ended) {
            std::memset(regions[i], silence, lengths[i]);
        } else {
            const RegionFill fill =
                FillRegion(*stream_.source, regions[i], lengths[i], loop, silence);
            soundBytes += fill.soundBytes;
            ended = fill.ended;
        }
    }
    if (ended && step == HalfStep::kFill) {
        state.endHalf = EndHalf(half, soundBytes, state.soundWritten);
        state.endOfData = true;
    }
    if (soundBytes != 0) state.soundWritten = true;
    // The mirror of what the buffer now holds, for the level meter.
    const uint32_t at = half * halfSize;
    if (bytes1 != 0 && at < samplesSize_) {
        std::memcpy(samples_.get() + at, regions[0], std::min(bytes1, samplesSize_ - at));
    }
    if (bytes2 != 0) std::memcpy(samples_.get(), regions[1], std::min(bytes2, samplesSize_));
    buffer8_->Unlock(region1, length1, region2, length2);
    return 0;
}
