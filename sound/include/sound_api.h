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
#include <stddef.h>
#include <stdint.h>

#if defined(_M_IX86) || defined(__i386__)
#define SOUND_CALL __cdecl
#else
#define SOUND_CALL
#endif

// Raised by the library for failures that are not DirectSound results: an
// image that is not a wave image, a full sound table, ... It is a plain value,
// copied bit for bit; catch it by value (catch (SoundException e)). A handler
// that catches by reference receives the library's one instance, which the
// next raise overwrites: copy it before calling the library again.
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
// and LoadFromMemory raise SoundException for data that is not a usable wave
// image, with the reason in its text (a wave without samples is refused with
// 1 and a line on the debugger output, no box: DirectSound makes no buffer of
// 0 bytes); no other operation raises. DuplicateInto takes another sound of
// the library (made by CreateSound or found in a slot) as its target.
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
    virtual int DuplicateInto(SoundBase* target) = 0;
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
// game may route both to a callback of its own (SoundApi::SetReportCallback);
// null restores the default. The callback may call the library (those are
// calls of the game, which may raise) and may throw the game's own exception.
// It may even close, load again or destroy the sound whose operation reports
// (so may the game's window procedures, which a message box runs): that
// operation then returns its failure value, and a sound destroyed meanwhile is
// freed once the operation has returned.
// Reports of a stream's refill, and of the Stop that ends a stream, come on
// that stream's own thread: there the callback must not call the library, and
// an exception it throws ends that stream (its buffer stops), not the game.
// Every text of the library (the callback's, GetLastFailureText's and that of
// SoundException) is code page 932 on every system; the library's own message
// box shows it as written whatever the system's code page.
enum SoundReportChannel {
    kSoundReportMessageBox = 0,
    kSoundReportDebugOutput = 1,
};
typedef void(SOUND_CALL* SoundReportCallback)(int32_t channel, const char* text);

// How a failure that is not a DirectSound result (SoundException) reaches the
// game (SoundApi::SetFailureMode).
enum SoundFailureMode {
    // Raised as SoundException, the C++ exception of the platform's usual
    // compiler. The default.
    kSoundFailuresRaise = 0,
    // The entry returns its failure value (1, null, false) instead; the text
    // is read with SoundApi::GetLastFailureText. For games whose compiler
    // cannot catch that exception (g++).
    kSoundFailuresReturn = 1,
};

// The version GetVersion returns: major in the high 16 bits, minor below.
#define SOUND_LIBRARY_VERSION 0x00010000u

class VoiceHandle;
struct SoundApi;

// One slot of the library's sound table: a source slot holds a loaded item of
// a sound set, a voice slot plays a duplicate of one. The game reads slots
// through VoiceHandle and the slot entries; the library writes them.
struct SoundSlot {
    uint32_t reserved;
    // The slot's sound; it lives as long as the pools.
    SoundBase* sound;
    // The set and item the slot holds.
    uint32_t key;
    int32_t item;
    // A source holds a loaded item; a voice is handed out.
    bool inUse;
    // The handle that acquired the voice; null in source slots and free ones.
    VoiceHandle* owner;
    // A voice whose flag is set starts playing when its handle starts it.
    bool autoPlay;
};

// The library's entry table, returned by the exported GetSoundApi. Entries are
// addressed by position, so their order is fixed: SOUND_API_ENTRIES lists them
// in that order, and both the record SoundApi and the positions of its
// entries (kSoundApi<name>: kSoundApiAcquireVoice is 33) are made from it.
// Every entry uses the C calling convention. Unless an entry says otherwise,
// it returns 0 for success and 1 for failure; the entries marked "may raise"
// raise SoundException (or return their failure value, see SetFailureMode).
// Call them from one thread: the library takes no locks.
//
// ENTRY(result, name, parameters): the entry name, a function of those
// parameters that returns result. RESERVED(position): the entry
// reserved<position>, a null pointer.
#define SOUND_API_ENTRIES(ENTRY, RESERVED)                                             \
    /* --- The library --- */                                                          \
    /* SOUND_LIBRARY_VERSION. */                                                       \
    ENTRY(uint32_t, GetVersion, ())                                                    \
    /* Stops the stream player and every voice, releases the pools and the */          \
    /* device. The game's own sounds (CreateSound) are closed and detached, not */     \
    /* destroyed: their operations fail until the game attaches them to a */           \
    /* device again (Create), and DestroySound still destroys them. Call it */         \
    /* before unloading the library; afterwards everything may be created */           \
    /* again. A game that ends its process instead need not call it. */                \
    ENTRY(int, Shutdown, ())                                                           \
    /* Routes reports to callback (null: the default); returns the previous one. */    \
    ENTRY(SoundReportCallback, SetReportCallback, (SoundReportCallback callback))      \
    /* The text of the last failure reported or raised on the calling thread, */       \
    /* or "" when there was none; inside a report callback, the failure it is */       \
    /* called for. Valid until the next failure on that thread. */                     \
    ENTRY(const char*, GetLastFailureText, ())                                         \
    /* One of SoundFailureMode; returns the previous mode. */                          \
    ENTRY(int32_t, SetFailureMode, (int32_t mode))                                     \
    /* --- The device --- */                                                           \
    /* Opens the default DirectSound device for the game's window (an HWND) */         \
    /* at the priority cooperative level, and attaches the stream player. */           \
    ENTRY(int, CreateDevice, (void* window))                                           \
    /* Closes every sound of the library and releases the device. The sound */         \
    /* sets stay registered; CreateAll on a new device loads the preloaded */          \
    /* ones again. */                                                                  \
    ENTRY(int, ReleaseDevice, ())                                                      \
    /* The device, or null; lent to the game, not to be released by it. */             \
    ENTRY(IDirectSound8*, GetDevice, ())                                               \
    /* Sounds created or loaded from now on keep playing when the game's window */     \
    /* loses the focus. */                                                             \
    ENTRY(int, SetGlobalFocus, (bool on))                                              \
    /* The range of x that PlayAt spreads from the left to the right speaker */        \
    /* (default -320 .. 320; creating a sound restores the default). */                \
    ENTRY(int, SetPanExtent, (float minimum, float maximum))                           \
    /* --- The sound table: pools, sound sets and voices --- */                        \
    /* Builds the source and voice pools with their sound objects, after */            \
    /* releasing any pools before; the sounds are attached by CreateAll. */            \
    ENTRY(int, CreatePools, (int32_t sourceCount, int32_t voiceCount))                 \
    /* Releases every slot, destroys the pools' sounds and clears the table. */        \
    ENTRY(int, ReleasePools, ())                                                       \
    /* Attaches every pooled sound to the device (3-D sounds when use3D), and */       \
    /* loads again what preloaded sets held before a ReleaseDevice. May raise. */      \
    ENTRY(int, CreateAll, (bool use3D))                                                \
    /* Registers a sound set under key (name: a wave file, an Ogg Vorbis file */       \
    /* or a folder; see the guide) and, with preload, loads its items at */            \
    /* once. abortFlag (may be null) is read before each slot; another thread */       \
    /* that sets it to 1 stops the loading: the result is then 1. A set */             \
    /* registered already under key, with that name and preload, is not */             \
    /* registered twice; only its items that no source holds load. May raise. */       \
    ENTRY(int, AddSoundSet,                                                            \
          (const char* name, uint32_t key, const uint8_t* abortFlag, bool preload))    \
    /* Frees every slot of the set (its entry stays registered). */                    \
    ENTRY(int, ReleaseSoundSet, (uint32_t key))                                        \
    /* Frees every slot of every set. */                                               \
    ENTRY(int, ReleaseAllSlots, ())                                                    \
    /* Frees every slot and forgets every registered set. */                           \
    ENTRY(int, ClearSoundSets, ())                                                     \
    /* Stops every voice in use. */                                                    \
    ENTRY(int, StopAllVoices, ())                                                      \
    /* Stops every voice of the set. */                                                \
    ENTRY(int, StopSoundSet, (uint32_t key))                                           \
    /* Whether voices start playing when their handle starts them. */                  \
    ENTRY(int, SetAutoPlay, (bool on))                                                 \
    /* The table entry of the set, or -1. */                                           \
    ENTRY(int32_t, FindSoundSet, (uint32_t key))                                       \
    /* Whether the set was preloaded (true for a key that is not registered). */       \
    ENTRY(bool, IsPreloaded, (uint32_t key))                                           \
    /* Whether a source slot holds the item. */                                        \
    ENTRY(bool, IsItemLoaded, (uint32_t key, int32_t item))                            \
    /* The number of items that name holds as a sound set; 0 when it is */             \
    /* nothing the library can read. */                                                \
    ENTRY(int32_t, CountSoundSetItems, (const char* name))                             \
    /* Reserved: null. */                                                              \
    RESERVED(24)                                                                       \
    ENTRY(int32_t, GetSourceCount, ())                                                 \
    ENTRY(int32_t, GetVoiceCount, ())                                                  \
    /* A slot of the pools, or null outside them. */                                   \
    ENTRY(SoundSlot*, GetSourceSlot, (int32_t index))                                  \
    ENTRY(SoundSlot*, GetVoiceSlot, (int32_t index))                                   \
    /* --- Sounds of the game's own --- */                                             \
    /* A new sound attached to the device (null without a device), for wave */         \
    /* files and images; destroy it with DestroySound. */                              \
    ENTRY(SoundBase*, CreateSound, (bool use3D))                                       \
    /* The same for Ogg Vorbis files and images. */                                    \
    ENTRY(SoundBase*, CreateOggSound, (bool use3D))                                    \
    ENTRY(int, DestroySound, (SoundBase * sound))                                      \
    /* The stream player: the library's one Ogg Vorbis sound, streaming and */         \
    /* looping unless told otherwise. The Player... entries drive it. */               \
    ENTRY(SoundBase*, GetPlayer, ())                                                   \
    /* Binds item of the set to the next voice for owner and returns that */           \
    /* voice, or null when a preloaded set (or a key that is not registered) */        \
    /* has no loaded source for the item. VoiceHandle::Start calls it. May */          \
    /* raise. */                                                                       \
    ENTRY(SoundSlot*, AcquireVoice, (uint32_t key, int32_t item, VoiceHandle * owner)) \
    /* --- The stream player --- */                                                    \
    /* Loads an Ogg Vorbis file (streamed unless PlayerSetStreaming(false)). */        \
    ENTRY(int, PlayerLoad, (const char* fileName))                                     \
    /* Loads an Ogg Vorbis image from memory, decoded whole. */                        \
    ENTRY(int, PlayerLoadFromMemory, (const void* image, uint32_t size))               \
    ENTRY(int, PlayerClose, ())                                                        \
    ENTRY(int, PlayerPlay, ())                                                         \
    ENTRY(int, PlayerPause, ())                                                        \
    ENTRY(int, PlayerStop, ())                                                         \
    ENTRY(bool, PlayerIsPlaying, ())                                                   \
    /* In hundredths of a decibel, 0 full to -10000 silent. */                         \
    ENTRY(int, PlayerSetVolume, (int32_t volume))                                      \
    ENTRY(int32_t, PlayerGetVolume, ())                                                \
    /* In hundredths of a decibel, -10000 left to 10000 right. */                      \
    ENTRY(int, PlayerSetPan, (int32_t pan))                                            \
    ENTRY(int32_t, PlayerGetPan, ())                                                   \
    /* In Hz, 100 to 100000; 0 is the data's own rate. */                              \
    ENTRY(int, PlayerSetFrequency, (uint32_t frequency))                               \
    ENTRY(uint32_t, PlayerGetFrequency, ())                                            \
    ENTRY(int, PlayerSetLoop, (bool on))                                               \
    /* Takes effect at the next PlayerLoad. */                                         \
    ENTRY(int, PlayerSetStreaming, (bool on))                                          \
    /* In milliseconds from the start. */                                              \
    ENTRY(int32_t, PlayerGetPosition, ())                                              \
    /* The whole length in milliseconds. */                                            \
    ENTRY(uint32_t, PlayerGetLength, ())                                               \
    /* The loudness, 0.0 to 1.0, msAhead milliseconds ahead of the play cursor. */     \
    ENTRY(float, PlayerGetLevel, (uint32_t msAhead))                                   \
    /* Moves the volume to target over durationMs, as PlayerUpdateFade is */           \
    /* called: call it once per frame while PlayerIsFading. */                         \
    ENTRY(int, PlayerFadeVolume, (int32_t target, uint32_t durationMs))                \
    ENTRY(int, PlayerUpdateFade, ())                                                   \
    ENTRY(bool, PlayerIsFading, ())

#define SOUND_API_FIELD(result, name, parameters) result(SOUND_CALL* name) parameters;
#define SOUND_API_RESERVED_FIELD(position) void* reserved##position;
struct SoundApi {
    SOUND_API_ENTRIES(SOUND_API_FIELD, SOUND_API_RESERVED_FIELD)
};
#undef SOUND_API_RESERVED_FIELD
#undef SOUND_API_FIELD

// The position of each entry, for games that address the table by index.
#define SOUND_API_POSITION(result, name, parameters) kSoundApi##name,
#define SOUND_API_RESERVED_POSITION(position) kSoundApiReserved##position,
enum SoundApiEntry {
    SOUND_API_ENTRIES(SOUND_API_POSITION, SOUND_API_RESERVED_POSITION) kSoundApiEntryCount
};
#undef SOUND_API_RESERVED_POSITION
#undef SOUND_API_POSITION

static_assert(kSoundApiEntryCount == 55 && kSoundApiReserved24 == 24 && kSoundApiAcquireVoice == 33,
              "the entries' positions are the contract with every game");

// The exported function: "GetSoundApi". It fills the table and returns it; it
// may be called any number of times and always returns the same table.
typedef SoundApi*(SOUND_CALL* GetSoundApiFunction)();

// One sound that the game plays from a sound set: it keeps its own pan,
// volume, frequency and loop settings, takes a voice from the library when it
// is started and applies them to it. It stays valid while the voice is its
// own; once the library hands the voice to another handle (or frees it), the
// handle's operations leave the sound alone and report failure. A value set
// while the handle is not valid is applied by the next Start.
//
// Compiled in the game: it reaches the library through api (AcquireVoice)
// and the voice's sound through its table of virtual operations.
class VoiceHandle {
  public:
    explicit VoiceHandle(SoundApi* table = nullptr)
        : api(table),
          voice(nullptr),
          pan(0),
          volume(0),
          frequency(0),
          loop(false),
          key(0),
          item(0) {}

    bool IsValid() const {
        return api != nullptr && voice != nullptr && voice->inUse && voice->owner == this;
    }

    // Takes a voice for item of the set and starts it with the handle's
    // settings. 1 when no voice could be had. May raise (AcquireVoice).
    int Start(uint32_t setKey, int32_t setItem) {
        if (!Acquire(setKey, setItem)) return 1;
        voice->sound->SetPan(pan);
        voice->sound->SetVolume(volume);
        voice->sound->SetFrequency(frequency);
        voice->sound->loop = loop;
        if (voice->autoPlay) voice->sound->Play();
        item = setItem;
        key = setKey;
        return 0;
    }

    // The same at a place in the scene: x pans (or positions a 3-D sound).
    int StartAt(uint32_t setKey, int32_t setItem, float x, float y, float z) {
        if (!Acquire(setKey, setItem)) return 1;
        voice->sound->SetVolume(volume);
        voice->sound->SetFrequency(frequency);
        voice->sound->loop = loop;
        if (voice->autoPlay) voice->sound->PlayAt(x, y, z);
        item = setItem;
        key = setKey;
        return 0;
    }

    int Stop() { return IsValid() ? voice->sound->Stop() : 1; }

    int SetPan(int32_t newPan) {
        pan = newPan;
        return IsValid() ? voice->sound->SetPan(pan) : 1;
    }

    int SetVolume(int32_t newVolume) {
        volume = newVolume;
        return IsValid() ? voice->sound->SetVolume(volume) : 1;
    }

    int SetFrequency(uint32_t newFrequency) {
        frequency = newFrequency;
        return IsValid() ? voice->sound->SetFrequency(frequency) : 1;
    }

    int SetLoop(bool on) {
        loop = on;
        if (!IsValid()) return 1;
        voice->sound->loop = loop;
        return 0;
    }

    bool IsPlaying() { return IsValid() && voice->sound->IsPlaying(); }

    int32_t GetPosition() { return IsValid() ? voice->sound->GetPosition() : 0; }

    SoundApi* api;
    SoundSlot* voice;
    int32_t pan;
    int32_t volume;
    uint32_t frequency;
    bool loop;
    uint32_t key;
    int32_t item;

  private:
    bool Acquire(uint32_t setKey, int32_t setItem) {
        if (api == nullptr) return false;
        voice = api->AcquireVoice(setKey, setItem, this);
        return voice != nullptr;
    }
};

#if defined(_M_IX86) || defined(__i386__)
static_assert(sizeof(SoundSlot) == 28, "a 32-bit field, the sound, key, item, flags and owner");
static_assert(offsetof(SoundSlot, sound) == 4 && offsetof(SoundSlot, key) == 8 &&
                  offsetof(SoundSlot, item) == 12 && offsetof(SoundSlot, inUse) == 16 &&
                  offsetof(SoundSlot, owner) == 20 && offsetof(SoundSlot, autoPlay) == 24,
              "the fields of a slot");
static_assert(sizeof(SoundApi) == kSoundApiEntryCount * 4, "55 entries of 4 bytes");
static_assert(offsetof(SoundApi, reserved24) == kSoundApiReserved24 * 4 &&
                  offsetof(SoundApi, AcquireVoice) == kSoundApiAcquireVoice * 4 &&
                  offsetof(SoundApi, PlayerIsFading) == kSoundApiPlayerIsFading * 4,
              "the entries by position");
static_assert(sizeof(VoiceHandle) == 32, "the table, the voice and six settings");
static_assert(offsetof(VoiceHandle, voice) == 4 && offsetof(VoiceHandle, pan) == 8 &&
                  offsetof(VoiceHandle, volume) == 12 && offsetof(VoiceHandle, frequency) == 16 &&
                  offsetof(VoiceHandle, loop) == 20 && offsetof(VoiceHandle, key) == 24 &&
                  offsetof(VoiceHandle, item) == 28,
              "the fields of a handle");
#endif
