#include "device/stream_buffer_win32.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/wave_chunks.h"
#include "core/wave_format.h"
#include "stream/half_refill.h"
#include "stream/played_bytes.h"
#include "stream/stream_layout.h"

StreamBuffer::StreamBuffer(SoundBase& sound, LoadedBuffer& buffer, FailureReports& reports)
    : sound_(sound), buffer_(buffer), reports_(reports), state_(reports) {}

int StreamBuffer::OpenWave(SoundOperation& op, IDirectSound8* device, uint32_t flags,
                           const char* fileName) {
    // The running thread reads the source: it is not opened again under it.
    if (IsThreadAlive()) return 1;
    if (!reader_.Open(fileName)) {
        // A wave without samples is refused as a whole load refuses it.
        if (reader_.scan() == WaveScan::kNoSamples)
            op.Refuse(WaveScanText(WaveScan::kNoSamples), report_site::kWaveWithoutSound);
        return 1;
    }
    const BufferFormat& fileFormat = reader_.format();
    // Refused before any buffer exists, as a whole load refuses it.
    if (CheckWaveFormat(fileFormat.bytes, reader_.formatSize()) != WaveFormatCheck::kPlayable) {
        reader_.Close();
        op.Report(DSERR_BADFORMAT, report_site::kWaveStreamCreateBuffer);
        return 1;
    }
    if (Open(op, device, flags, *reinterpret_cast<const WAVEFORMATEX*>(fileFormat.bytes), &reader_,
             report_site::kWaveStreamOpen) != 0) {
        if (!op.Interrupted()) reader_.Close();
        return 1;
    }
    return 0;
}

int StreamBuffer::Open(SoundOperation& op, IDirectSound8* device, uint32_t flags,
                       const WAVEFORMATEX& bufferFormat, PcmSource* source,
                       const StreamOpenSites& sites) {
    const uint32_t bytesPerSecond =
        bufferFormat.wBitsPerSample / 8u * bufferFormat.nChannels * bufferFormat.nSamplesPerSec;
    const uint32_t bytes = StreamBufferBytes(bytesPerSecond, bufferFormat.nBlockAlign, kSeconds);
    // The mirror is made first, so that running out of memory leaves nothing
    // to release. Until a refill writes it, it holds silence.
    boost::shared_array<uint8_t> mirror(new (std::nothrow) uint8_t[bytes]);
    if (!mirror) return 1;
    std::memset(mirror.get(), SilenceByte(bufferFormat.wBitsPerSample), bytes);

    const DSBUFFERDESC desc = buffer_.Describe(bufferFormat, flags, bytes);
    bytes_ = bytes;
    // Each failure lets go of what the open acquired before it reports: the
    // report's game code may load the sound again.
    const auto release = [this] {
        buffer_.Release();
        Release();
    };
    if (buffer_.Create(op, device, desc, sites.createBuffer, sites.queryBuffer8) != 0) {
        if (!op.Interrupted()) release();
        return 1;
    }
    const HRESULT queried = buffer_.buffer8()->QueryInterface(IID_IDirectSoundNotify,
                                                              reinterpret_cast<void**>(&notify_));
    if (queried != 0) {
        notify_ = nullptr;
        release();
        op.Report(queried, sites.queryNotify);
        return 1;
    }
    buffer_.SetSamples(mirror, bytes);
    state_.ClearCounters();
    failures_.Clear();
    source_ = source;
    RefillHalf(0);
    if (op.Interrupted()) return 1;
    if (StartThread(op) != 0) {
        if (!op.Interrupted()) release();
        return 1;
    }
    return 0;
}

int StreamBuffer::StartThread(SoundOperation& op) {
    if (IsThreadAlive()) return 1;
    // A thread that has finished its loop waits to be let go: it goes first.
    StopThread("StartStreamThread");
    if (!state_.CreateNotifications(bytes_ / 2)) return 1;
    const HRESULT positioned =
        notify_->SetNotificationPositions(StreamState::kNotifications, state_.notifyPositions());
    if (positioned != 0) {
        state_.CloseNotifications();
        op.Report(positioned, report_site::kStreamNotifyPositions);
        return 1;
    }
    // From the start of the buffer. Here, not on the new thread: a game that
    // plays the stream right after loading it would otherwise hear its first
    // moment twice, rewound by a thread that started late.
    op.Report(buffer_.buffer8()->SetCurrentPosition(0), report_site::kStreamRewind);
    if (op.Interrupted()) return 1;
    if (!state_.StartThread(Loop, EndAbandoned, this)) {
        state_.CloseNotifications();
        return 1;
    }
    return op.Interrupted() ? 1 : 0;
}

bool StreamBuffer::IsThreadAlive() {
    return state_.IsThreadAlive(report_site::kStreamThreadExitCode);
}

bool StreamBuffer::StopThread(const char* label, ThreadEnd end) {
    if (ending_) return false;
    ending_ = true;
    state_.EndThread(label, end, report_site::kStreamThreadTerminate);
    ending_ = false;
    return true;
}

void StreamBuffer::RequestStop() { state_.stopRequest = true; }

void StreamBuffer::Release() {
    if (notify_ != nullptr) {
        notify_->Release();
        notify_ = nullptr;
    }
    // Whatever the sound streamed last, and whether or not the open succeeded.
    reader_.Close();
    source_ = nullptr;
    bytes_ = 0;
    state_.ClearCounters();
}

void StreamBuffer::Loop(void* argument) {
    StreamBuffer& stream = *static_cast<StreamBuffer*>(argument);
    const StreamThreadHandles handles = stream.state_.HandlesForThread();
    const uint32_t halfSize = stream.bytes_ / 2;
    PlayedBytes played(stream.bytes_, stream.source_->TotalBytes());
    // Half 0 was filled by the open.
    uint32_t next = 1;
    for (;;) {
        const DWORD waited = WaitForSingleObject(handles.stopEvent, kPollMs);
        // Asked to end, or the buffer has stopped (or the wait failed).
        if (stream.state_.stopRequest || waited != WAIT_TIMEOUT) return;
        DWORD playCursor = 0;
        DWORD writeCursor = 0;
        stream.buffer_.buffer8()->GetCurrentPosition(&playCursor, &writeCursor);
        stream.state_.streamPosition = played.Advance(playCursor, stream.sound_.loop);
        if (!MayRefillHalf(next, playCursor, writeCursor, halfSize)) continue;
        if (stream.RefillHalf(next) != 0) return;
        next = 1 - next;
    }
}

void StreamBuffer::EndAbandoned(void* stream) { static_cast<StreamBuffer*>(stream)->EndQuietly(); }

void StreamBuffer::EndQuietly() {
    buffer_.buffer8()->Stop();
    sound_.playing = false;
    sound_.halted = true;
}

int StreamBuffer::RefillHalf(uint32_t half) {
    if (buffer_.buffer8() == nullptr || source_ == nullptr) return 1;
    const HalfStep step = StepForHalf(state_.endOfData, state_.endHalf, half);
    if (step == HalfStep::kStop) {
        // The half with the last sound has played to its end; the other one
        // holds silence. Stopping the buffer signals the stop event too.
        sound_.Stop();
        return 1;
    }
    const uint32_t halfSize = bytes_ / 2;
    void* region1 = nullptr;
    void* region2 = nullptr;
    DWORD length1 = 0;
    DWORD length2 = 0;
    const HRESULT locked = buffer_.buffer8()->Lock(half * halfSize, halfSize, &region1, &length1,
                                                   &region2, &length2, 0);
    if (locked != 0) {
        const RefillFailures::Outcome outcome = failures_.Failed();
        if (outcome.end) EndQuietly();
        if (outcome.report) reports_.ReportFailure(locked, report_site::kStreamLock);
        // Skipped; the thread tries again, unless the stream has ended.
        return outcome.end ? 1 : 0;
    }
    failures_.Succeeded();
    // Never more than the half, whatever the regions claim.
    const uint32_t bytes1 = region1 == nullptr ? 0 : std::min<uint32_t>(length1, halfSize);
    const uint32_t bytes2 = region2 == nullptr ? 0 : std::min<uint32_t>(length2, halfSize - bytes1);
    uint8_t* const regions[2] = {static_cast<uint8_t*>(region1), static_cast<uint8_t*>(region2)};
    const uint32_t lengths[2] = {bytes1, bytes2};
    const uint8_t silence = SilenceByte(buffer_.format().wBitsPerSample);
    bool ended = step == HalfStep::kSilence;
    uint32_t soundBytes = 0;
    for (int i = 0; i < 2; ++i) {
        if (lengths[i] == 0) continue;
        if (ended) {
            std::memset(regions[i], silence, lengths[i]);
        } else {
            const RegionFill fill =
                FillRegion(*source_, regions[i], lengths[i], sound_.loop, silence);
            soundBytes += fill.soundBytes;
            ended = fill.ended;
        }
    }
    if (ended && step == HalfStep::kFill) {
        state_.endHalf = EndHalf(half, soundBytes, state_.soundWritten);
        state_.endOfData = true;
    }
    if (soundBytes != 0) state_.soundWritten = true;
    // The mirror of what the buffer now holds, for the level meter.
    uint8_t* mirror = buffer_.samples().get();
    const uint32_t mirrorSize = buffer_.samplesSize();
    const uint32_t at = half * halfSize;
    if (bytes1 != 0 && at < mirrorSize) {
        std::memcpy(mirror + at, regions[0], std::min(bytes1, mirrorSize - at));
    }
    if (bytes2 != 0) std::memcpy(mirror, regions[1], std::min(bytes2, mirrorSize));
    buffer_.buffer8()->Unlock(region1, length1, region2, length2);
    return 0;
}
