#pragma once
// A sound played from one DirectSound secondary buffer, held whole or
// streamed from a source through a short buffer: the object behind the
// game's table of virtual operations (SoundBase). It is made of parts, each
// with its own file and a private interior:
// - LoadedBuffer: what a loaded sound holds (the buffer's interfaces, the
//   format, the samples shared with its duplicates);
// - the whole buffer (whole_buffer_win32.h): loading a whole sound;
// - StreamBuffer: the stream, its thread and its refills;
// - Playback: play, stop, volume, pan, frequency, position, level, 3-D.
// The sound's operations check that it is ready, run as a SoundOperation
// (sound_operation_win32.h: they outlive the game's code that their reports
// run) and leave the work to the part concerned; none of the parts calls back.
//
// Threading: the game's thread runs every operation; a stream adds its stream
// thread, whose rule StreamBuffer states.
#include "device/direct_sound_win32.h"

#include <boost/shared_array.hpp>
#include <cstdint>

#include "core/report_sites.h"
#include "core/sound_context.h"
#include "device/loaded_buffer_win32.h"
#include "device/playback_win32.h"
#include "device/sound_operation_win32.h"
#include "device/stream_buffer_win32.h"
#include "sound_api.h"

class SoundBuffer : public SoundBase {
  public:
    // A sound of the library whose context is context; sets the library's pan
    // extent to its default.
    explicit SoundBuffer(SoundContext& context);
    // Closes the sound, and ends a stream thread that a Close without device
    // left running.
    virtual ~SoundBuffer();
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    // Closes the sound and destroys it, at once or, when one of its
    // operations is under way (the game's code run by its report asked for
    // it), once that operation has returned.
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
    void BufferFlags(DWORD* flags) const;
    // Length of the buffer in milliseconds; 0 when not ready.
    uint32_t GetLength() const;
    // Keeps a copy of record and applies it when the sound has a 3-D
    // interface. 1 for a null record.
    int Set3DParameters(const DS3DBUFFER* record);

    // Streams, both wave and Ogg Vorbis (stream_buffer_win32.h).
    // 1 when a thread runs already, or the notifications or the thread
    // cannot be set up.
    int StartStreamThread();
    bool IsStreamThreadAlive();
    void StopStreamThread(const char* label, ThreadEnd end = ThreadEnd::kJoin);

    // What the sound holds, for the library's table and for the tests.
    IDirectSound8* device() const { return device_; }
    IDirectSoundBuffer* buffer() const { return loaded_.buffer(); }
    IDirectSoundBuffer8* buffer8() const { return loaded_.buffer8(); }
    IDirectSound3DBuffer* buffer3D() const { return loaded_.buffer3D(); }
    IDirectSoundNotify* notify() const { return stream_.notify(); }
    bool use3D() const { return playback_.use3D(); }
    const WAVEFORMATEX& format() const { return loaded_.format(); }
    const DSCAPS& deviceCaps() const { return deviceCaps_; }
    const Sound3DParams& params3D() const { return playback_.params3D(); }
    // The sample bytes, shared with every duplicate of this sound: the whole
    // sound, or the mirror of a stream's buffer.
    const boost::shared_array<uint8_t>& samples() const { return loaded_.samples(); }
    uint32_t samplesSize() const { return loaded_.samplesSize(); }
    // Bytes of the stream buffer; each half is streamBytes / 2.
    uint32_t streamBytes() const { return stream_.bytes(); }
    // The stream thread's life and what it shares with the game's thread.
    StreamState& streamState() { return stream_.state(); }

  protected:
    SoundContext& context() const { return context_; }
    SoundLife& life() { return life_; }
    // Closes what the sound holds before a load, as part of op: false when
    // the sound cannot be loaded now (it lost its device, or is to be
    // destroyed, or still holds a buffer because a Close under way further
    // down this thread's calls, which the game's code called from, keeps it
    // until it is over).
    bool CloseForLoad(SoundOperation& op);
    // The whole sound of bytes of pcm in bufferFormat, reported at sites:
    // what the sound held closed first, then the buffer, its length and its
    // 3-D interface. 1 on failure.
    int LoadWhole(SoundOperation& op, const WAVEFORMATEX& bufferFormat,
                  boost::shared_array<uint8_t> pcm, uint32_t bytes, const WholeLoadSites& sites);
    // A stream of bufferFormat from source, reported at sites: the stream
    // buffer and its thread, and its 3-D interface. 1 on failure.
    int OpenStream(SoundOperation& op, const WAVEFORMATEX& bufferFormat, PcmSource* source,
                   const StreamOpenSites& sites);

  private:
    // Destroys the sound as Destroy(flags) asks, once no operation runs.
    static void DestroyNow(SoundBase& sound, unsigned int flags);
    // The work of Load and LoadFromMemory, inside the boundary of the game's
    // call; they raise SoundException for an image that is not a wave image.
    int LoadFile(SoundOperation& op, const char* fileName);
    int LoadImage(SoundOperation& op, const uint8_t* image, uint32_t size);
    // After a buffer was made: the 3-D interface of a 3-D sound, reported at
    // site. 1 when the sound was closed meanwhile.
    int Attach3D(SoundOperation& op, const ReportSite& site);

    SoundContext& context_;
    IDirectSound8* device_ = nullptr;
    DSCAPS deviceCaps_{};
    SoundLife life_;
    LoadedBuffer loaded_;
    Playback playback_;
    StreamBuffer stream_;
};
