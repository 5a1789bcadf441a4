#pragma once
// A sound played from one DirectSound secondary buffer, held whole or
// streamed from a source through a short buffer.
//
// Threading: the game's thread runs every operation; a stream adds one stream
// thread (StreamThread) that refills the buffer. What the two share lives in
// the stream's state (stream/stream_state_win32.h, which states the rule).
// Besides it, the stream thread reads what the game's thread sets before the
// thread starts and leaves alone until it has ended (buffer8_, format_, the
// stream's size, poll time and source), writes the half of the buffer and of
// the samples that is not playing (GetLevel reads near the play cursor, in
// the other half), reads `loop`, and at the end of a stream that does not
// loop calls Stop, which writes `halted` and `playing`. `loop`, `halted` and
// `playing` are single bytes of the game's record, written whole.
#include "device/direct_sound_win32.h"

#include <boost/shared_array.hpp>
#include <cstdint>

#include "core/report_sites.h"
#include "decode/wave_file_reader.h"
#include "device/sound3d_params_win32.h"
#include "sound_api.h"
#include "stream/stream_state_win32.h"

class SoundBuffer : public SoundBase {
  public:
    SoundBuffer();
    // Closes the sound, and ends a stream thread that a Close without device
    // left running.
    ~SoundBuffer();
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    void* Destroy(unsigned int flags) override;
    int Create(SoundCreateInfo* info) override;
    int SetStreaming(bool on) override;
    int Play() override;
    int Pause() override;
    int Stop() override;
    int Close() override;
    int Load(const char* fileName) override;
    int SetVolume(int32_t newVolume) override;
    int SetPan(int32_t newPan) override;
    bool IsPlaying() override;
    int LoadFromMemory(const void* image, uint32_t size) override;
    int PlayAt(float x, float y, float z) override;
    int DuplicateInto(SoundBase* target) override;
    float GetLevel(uint32_t msAhead) override;
    int SetFrequency(uint32_t newFrequency) override;
    int32_t GetPosition() override;

    // A device and a buffer are present: the playback operations may run.
    bool IsReady() const;
    // Returns the loaded state to its empty values; releases nothing.
    void Reset();
    void BufferFlags(DWORD* flags) const;
    // Length of the buffer in milliseconds; 0 when not ready.
    uint32_t GetLength();
    // Pans from x over the library-wide pan extent; y and z are not used.
    void PanFromX(float x, float y, float z);
    // Keeps a copy of record and applies it when the sound has a 3-D
    // interface. 1 for a null record.
    int Set3DParameters(const DS3DBUFFER* record);

    // Streams, both wave and Ogg Vorbis.
    //
    // Opens fileName as a wave stream: the buffer, its notifications, half 0
    // filled and the stream thread started (it fills half 1 at once). 1, with
    // nothing held, when the file cannot be opened as a wave whose format
    // DirectSound plays, or when any step fails.
    int OpenStream(const char* fileName);
    // 1 when a thread runs already, or the notifications or the thread
    // cannot be set up.
    int StartStreamThread();
    // Whether the stream thread still streams.
    bool IsStreamThreadAlive();
    // Ends the stream thread (see stream/stream_state_win32.h); label names
    // the caller in the debugger output of a termination.
    void StopStreamThread(const char* label, ThreadEnd end = ThreadEnd::kJoin);
    // Refills half (0 or 1) from the stream's source, or takes the step that
    // follows the end of the source (stream/half_refill.h). 1 when the stream
    // is over (the thread then leaves its loop).
    int RefillHalf(uint32_t half);

    // What the sound holds, for the library's table and for the tests.
    IDirectSound8* device() const { return device_; }
    IDirectSoundBuffer* buffer() const { return buffer_; }
    IDirectSoundBuffer8* buffer8() const { return buffer8_; }
    IDirectSound3DBuffer* buffer3D() const { return buffer3D_; }
    IDirectSoundNotify* notify() const { return stream_.notify; }
    bool use3D() const { return use3D_; }
    const WAVEFORMATEX& format() const { return format_; }
    const DSCAPS& deviceCaps() const { return deviceCaps_; }
    const Sound3DParams& params3D() const { return params3D_; }
    // The sample bytes, shared with every duplicate of this sound: the whole
    // sound, or the mirror of a stream's buffer.
    const boost::shared_array<uint8_t>& samples() const { return samples_; }
    uint32_t samplesSize() const { return samplesSize_; }
    // Bytes of the stream buffer; each half is streamBytes / 2.
    uint32_t streamBytes() const { return stream_.bytes; }
    // The stream thread's life and what it shares with the game's thread.
    StreamState& streamState() { return stream_.state; }

  protected:
    // Makes the buffer of a whole sound in bufferFormat (its record with any
    // extension) and copies the bytes of pcm into it, which become the
    // sound's samples. Each step reports at its site of sites. 1 when the
    // buffer or its interface cannot be had, with neither held.
    int CreateWholeBuffer(const WAVEFORMATEX& bufferFormat, boost::shared_array<uint8_t> pcm,
                          uint32_t bytes, const WholeLoadSites& sites);
    // Opens a stream of bufferFormat from source: the buffer of half a second,
    // its notification interface, the mirror, half 0 from source, the
    // thread, the 3-D interface. On failure 1, with everything it acquired
    // released.
    int CreateStreamBuffer(const WAVEFORMATEX& bufferFormat, PcmSource* source,
                           const StreamOpenSites& sites);

  private:
    // The parts of a stream: the notification interface of its buffer, its
    // size and timing, what it reads, and its thread.
    struct Stream {
        IDirectSoundNotify* notify = nullptr;
        uint32_t bytes = 0;
        float seconds;
        // The stream thread looks at the cursors at least this often.
        uint32_t pollMs;
        // The wave file of a wave stream.
        WaveFileReader reader;
        // What the refill reads: reader, or a subclass's decoder.
        PcmSource* source = nullptr;
        StreamState state;
    };

    // The work of Load and LoadFromMemory, which raise SoundException for an
    // image that is not a wave image.
    int LoadFile(const char* fileName);
    int LoadWaveImage(const void* image, uint32_t size);
    // Keeps the first 18 bytes of bufferFormat (the record with any
    // extension) as the sound's format, and describes a buffer of bytes in it
    // with the flags of the sound's settings.
    DSBUFFERDESC DescribeBuffer(const WAVEFORMATEX& bufferFormat, uint32_t bytes);
    // Creates the buffer of desc and obtains its buffer interface, each
    // checked at its site. 1 when either fails, with neither held.
    int CreateBufferInterfaces(const DSBUFFERDESC& desc, const ReportSite& createSite,
                               const ReportSite& queryBuffer8Site);
    // Copies bytes of data into the buffer from its start, never more than
    // either holds; a failed Lock (nothing is copied) or Unlock is reported
    // at its site and otherwise ignored.
    void CopyIntoBuffer(const uint8_t* data, uint32_t bytes, const ReportSite& lockSite,
                        const ReportSite& unlockSite);
    // Obtains the 3-D interface of the buffer (a failure is reported at site
    // and leaves it null) and applies the stored 3-D settings.
    void Query3DInterface(const ReportSite& site);
    // Applies the stored 3-D settings when the sound has a 3-D interface.
    void Apply3DParameters();
    void ReleaseInterfaces();
    // The stream thread's procedure; sound is the SoundBuffer.
    static unsigned __stdcall StreamThread(void* sound);

    IDirectSound8* device_;
    IDirectSoundBuffer8* buffer8_;
    IDirectSoundBuffer* buffer_;
    boost::shared_array<uint8_t> samples_;
    uint32_t samplesSize_;
    WAVEFORMATEX format_;
    DSCAPS deviceCaps_;
    bool use3D_;
    IDirectSound3DBuffer* buffer3D_;
    Sound3DParams params3D_;
    Stream stream_;
};
