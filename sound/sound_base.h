#pragma once
// The sound object classes as the game sees them: a table of 17 virtual
// operations whose positions are fixed, because the game's compiled code and
// the sound table call them by position.
//
//  0 destructor entry   1 Create        2 SetStreaming   3 Play
//  4 Pause              5 Stop          6 Close          7 Load
//  8 SetVolume          9 SetPan       10 IsPlaying     11 LoadFromMemory
// 12 PlayAt            13 DuplicateInto 14 GetLevel     15 SetFrequency
// 16 GetPosition
#include <cstdint>

#include "sound_export.h"

struct SoundCreateInfo;
class SoundBuffer;

// The root of the sound classes. Its only operation is the destructor entry,
// laid out as the game's compiler lays out a virtual destructor: one slot that
// destroys the object and, when bit 0 of flags is set, frees its memory. (A
// C++ virtual destructor of this compiler would take two slots.) Every class
// that can be instantiated overrides it with its own destruction.
class SOUND_EXPORT SoundObject {
  public:
    virtual void* Destroy(unsigned int flags) = 0;

  protected:
    SoundObject() = default;
    ~SoundObject() = default;
};

// The settings every sound has, and its operations. Results: 0 success, 1
// failure, unless an operation asks a question.
class SOUND_EXPORT SoundBase : public SoundObject {
  public:
    virtual int Create(SoundCreateInfo* info) = 0;
    virtual int SetStreaming(bool on) = 0;
    virtual int Play() = 0;
    virtual int Pause() = 0;
    virtual int Stop() = 0;
    virtual int Close() = 0;
    virtual int Load(const char* fileName) = 0;
    virtual int SetVolume(int32_t newVolume) = 0;
    virtual int SetPan(int32_t newPan) = 0;
    virtual bool IsPlaying() = 0;
    virtual int LoadFromMemory(const void* image, uint32_t size) = 0;
    virtual int PlayAt(float x, float y, float z) = 0;
    virtual int DuplicateInto(SoundBuffer* target) = 0;
    virtual float GetLevel(uint32_t msAhead) = 0;
    virtual int SetFrequency(uint32_t newFrequency) = 0;
    virtual int32_t GetPosition() = 0;

    // In hundredths of a decibel: -10000 left to 10000 right, as last applied.
    int32_t pan;
    // In hundredths of a decibel, 0 full to -10000 silent, as last requested
    // (not clamped, so a later Play applies it again).
    int32_t volume;
    // The answer of the last IsPlaying.
    bool playing;
    bool loop;
    // Paused or stopped since the last Play.
    bool halted;
    uint32_t lengthMs;
    // Load opens the file as a stream.
    bool streaming;
    // In Hz as last applied; 0 is the data's own rate.
    uint32_t frequency;

  protected:
    SoundBase();
    ~SoundBase() = default;
};
