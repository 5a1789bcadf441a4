#pragma once
// A sound played from one DirectSound secondary buffer.
//
// Threading: the game's thread runs every operation; a stream adds one stream
// thread that refills the buffer. The fields they share are named where they
// are declared.
#include "device/direct_sound_win32.h"

#include <boost/shared_array.hpp>
#include <cstdint>

#include "device/sound3d_params_win32.h"
#include "sound_api.h"

class SoundBuffer : public SoundBase {
  public:
    SoundBuffer();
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
    // Applies the stored 3-D settings when the sound has a 3-D interface.
    void Apply3DParameters();

    IDirectSound8* device;
    IDirectSoundBuffer8* buffer8;
    IDirectSoundBuffer* buffer;
    // The sample bytes, shared with every duplicate of this sound.
    boost::shared_array<uint8_t> samples;
    uint32_t samplesSize;
    WAVEFORMATEX format;
    DSCAPS deviceCaps;
    bool use3D;
    IDirectSound3DBuffer* buffer3D;
    Sound3DParams params3D;
    IDirectSoundNotify* notify;
    uint32_t streamBytes;
    HANDLE streamThread;
    bool endOfData;
    uint32_t endHalf;
    float streamSeconds;
    uint32_t pollMs;
    CRITICAL_SECTION streamLock;
    uint32_t streamPosition;
    HANDLE notifyEvents[3];
    DSBPOSITIONNOTIFY notifyPositions[3];
    bool stopRequest;

  private:
    // The work of Load and LoadFromMemory, which raise SoundException for an
    // image that is not a wave image.
    int LoadFile(const char* fileName);
    int LoadWaveImage(const void* image, uint32_t size);
    void ReleaseInterfaces();
};
