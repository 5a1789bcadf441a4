#pragma once
// What a game compiles against to use sound.dll.
//
// The library is built with another compiler than most games, so everything
// here is laid out so that both agree on it without sharing a run-time:
// - records are plain data whose sizes are checked below;
// - the sound objects' operations are called through a table of virtual
//   operations whose positions are fixed (see SoundBase); they use the
//   member calling convention of 32-bit Windows (thiscall) on both sides;
// - free functions and callbacks use the C calling convention (SOUND_CALL);
// - SoundException reaches the game as that compiler's own C++ exception,
//   caught by value (catch (SoundException e)).
//
// The library also builds parts of this header on 64-bit hosts for its own
// tests; the calling convention is only written where it has a meaning.
#include <stdint.h>

#if defined(_M_IX86) || defined(__i386__)
#define SOUND_CALL __cdecl
#else
#define SOUND_CALL
#endif

// Raised by the library for failures that are not DirectSound results: an
// image that is not a wave image, a full sound table, ... It is a plain value,
// copied bit for bit; catch it by value or by reference to const.
struct SoundException {
    // Not written by the library: zero.
    unsigned char header[32];
    // The composed message, in code page 932: at most 2047 characters and a
    // terminating NUL. It names the library's source file and line.
    char text[2048];
};

static_assert(sizeof(SoundException) == 2080, "SoundException crosses the library by value");

// What Create reads: the device the sound plays on (lent to the sound, never
// released by it) and whether it is a 3-D sound (nonzero).
struct IDirectSound8;
struct SoundCreateInfo {
    IDirectSound8* device;
    uint8_t use3D;
};

class SoundBuffer;

// The root of the sound classes. Slot 0 of the table of virtual operations is
// one destroying entry, as a virtual destructor of the platform's usual
// compiler is: it destroys the object and, when bit 0 of flags is set, frees
// its memory. It is declared as an ordinary operation so that every compiler
// gives it exactly one slot.
class SoundObject {
  public:
    virtual void* Destroy(unsigned int flags) = 0;

  protected:
    SoundObject() = default;
    ~SoundObject() = default;
};

// A sound: its settings and its operations, by slot position.
//
//  0 Destroy            1 Create        2 SetStreaming   3 Play
//  4 Pause              5 Stop          6 Close          7 Load
//  8 SetVolume          9 SetPan       10 IsPlaying     11 LoadFromMemory
// 12 PlayAt            13 DuplicateInto 14 GetLevel     15 SetFrequency
// 16 GetPosition
//
// Results: 0 success, 1 failure, unless the operation asks a question. Load
// and LoadFromMemory raise SoundException for data that is not a wave image;
// no other operation raises.
class SoundBase : public SoundObject {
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
    // Play looping; a stream that does not loop ends at the end of its data.
    bool loop;
    // Paused or stopped since the last Play.
    bool halted;
    // Length of the loaded sound in milliseconds.
    uint32_t lengthMs;
    // Load opens the file as a stream.
    bool streaming;
    // In Hz as last applied; 0 is the data's own rate.
    uint32_t frequency;

  protected:
    SoundBase()
        : pan(0),
          volume(0),
          playing(false),
          loop(false),
          halted(false),
          lengthMs(0),
          streaming(false),
          frequency(0) {}
    ~SoundBase() = default;
};

#if defined(_M_IX86) || defined(__i386__)
static_assert(sizeof(SoundBase) == 28, "the table pointer and eight settings");
static_assert(sizeof(SoundCreateInfo) == 8, "a device pointer and a byte");
#endif

// Where failure reports go. By default a report of a failed DirectSound call
// is a message box that blocks until the player closes it (channel 0), and the
// text of a raise or of a failed 3-D update is debugger output (channel 1). A
// game may route both to a callback of its own; null restores the default.
enum SoundReportChannel {
    kSoundReportMessageBox = 0,
    kSoundReportDebugOutput = 1,
};
typedef void(SOUND_CALL* SoundReportCallback)(int32_t channel, const char* text);

// The exported "SetReportCallback": routes every later report to callback and
// returns the callback set before. May be called from any thread.
typedef SoundReportCallback(SOUND_CALL* SetReportCallbackFunction)(SoundReportCallback callback);
