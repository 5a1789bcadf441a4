#pragma once
// The library's table of sound sets and its two pools of slots.
//
// A sound set is a named source of one or more items (wave images),
// registered under the game's key. Items are loaded into source slots and
// played on voice slots, whose sounds are duplicates of the sources' sounds:
// one loaded item can sound on several voices at once. A preloaded set loads
// all its items at registration and keeps them; a set loaded on demand loads
// an item the first time it is played, and that item may be evicted for
// another one later.
//
// Voices are handed out in turn by a cursor that runs round the voice pool.
// Looping voices are passed over when the cursor moves on; every other voice
// is taken over, even while it still sounds.
//
// Threading: the game's thread runs every operation; they must not overlap.
// The only exception is the abort flag of AddSoundSet, which another thread
// may set while the sets load.
#include <cstdint>

#include "core/failure_report.h"
#include "sound_api.h"
#include "table/sound_source.h"

constexpr int32_t kSoundSetEntries = 10;
// Longest name of a set's source, in bytes without the NUL.
constexpr uint32_t kSoundSetNameLength = 262;

struct SoundSetEntry {
    bool inUse;
    char name[kSoundSetNameLength + 1];
    uint32_t key;
    // All items were loaded at registration; otherwise they load on demand.
    bool preload;
};

class SoundTable {
  public:
    // The pools are not yet built: Clear sets every field but slotStride.
    // Raises and diagnostic lines go to reports.
    explicit SoundTable(FailureReports& reports)
        : reserved(0), slotStride(sizeof(SoundSlot)), reports_(reports) {
        Clear();
    }
    SoundTable(const SoundTable&) = delete;
    SoundTable& operator=(const SoundTable&) = delete;

    // Empties the table: no pools, no sets, autoPlay on. Releases nothing.
    void Clear();

    // Index of the first free entry; raises (line 50) when all are in use.
    int32_t FindFreeEntry() const;
    // Index of the first entry of key, or -1.
    int32_t FindEntry(uint32_t key) const;
    // The preload flag of key's entry; true for a key without an entry.
    bool IsPreloaded(uint32_t key) const;
    // The first source slot in use that holds item of key, or null.
    SoundSlot* FindSource(uint32_t key, int32_t item) const;

    // Registers a set and, with preload, loads its items. 0 done, 1 aborted;
    // raises when the table is full (line 50) or the sources run out (198).
    // A set registered already under key, with the same name and preload, is
    // not registered again: of a preloaded one, the items that no source
    // holds are loaded.
    int AddSoundSet(const char* name, uint32_t key, const uint8_t* abortFlag, bool preload);
    // Binds item of key to the voice under the cursor for owner; null when a
    // preloaded set or an unknown key has no source for it. May raise (243).
    SoundSlot* AcquireVoice(uint32_t key, int32_t item, VoiceHandle* owner);
    // Frees every slot of key in both pools; the entry stays.
    int ReleaseSoundSet(uint32_t key);
    // Frees every slot in use.
    int ReleaseAllSlots();
    int SetAutoPlay(bool on);
    void StopAllVoices();
    // Creates every pooled sound with info.
    int CreateAll(SoundCreateInfo* info);
    // Loads every item of every preloaded set that no source slot holds into
    // a free source slot, sets in entry order. Raises (198) when the sources
    // run out.
    int ReloadPreloadedSets();

    SoundSlot* SourceSlot(int32_t index) const { return SlotAt(sourceSlots, index); }
    SoundSlot* VoiceSlot(int32_t index) const { return SlotAt(voiceSlots, index); }

    // Fields in this order; reserved is read and written by nobody.
    uint32_t reserved;
    SoundSlot* sourceSlots;
    SoundSlot* voiceSlots;
    int32_t sourceCount;
    int32_t voiceCount;
    // Bytes from one slot record to the next, in both pools.
    int32_t slotStride;
    SoundSetEntry entries[kSoundSetEntries];
    // The voice that the next AcquireVoice takes.
    int32_t voiceCursor;
    // Copied into every voice that AcquireVoice hands out.
    bool autoPlay;

  private:
    SoundSlot* SlotAt(SoundSlot* first, int32_t index) const;
    // Frees slot: not in use, no owner, its sound closed.
    static void Free(SoundSlot& slot);
    // Takes a source slot for an on-demand item: the first free one, else the
    // first that holds an on-demand item (evicted). Null when every source
    // holds a preloaded item.
    SoundSlot* SlotForOnDemandItem();
    // Loads every item of entry that no source slot holds into a free source
    // slot; raises (198) when the sources run out. 1 when abortFlag was set.
    int LoadMissingItems(const SoundSetEntry& entry, const uint8_t* abortFlag);
    void MoveCursor();

    FailureReports& reports_;
};

// Slot operations.
// Empties slot: no sound, key, item or owner; autoPlay on.
int InitSlot(SoundSlot& slot);
// Loads image into the slot's sound, freeing the slot first. 0 loaded; 1
// failed, the slot stays free. Raises what LoadFromMemory raises.
int LoadImage(SoundSlot& slot, const void* image, uint32_t size, uint32_t key, int32_t item);
// Makes voice a duplicate of source for owner (a slot that is its own source
// keeps its sound).
int Assign(SoundSlot& voice, SoundSlot& source, VoiceHandle* owner);
// Reads item of the named source and loads it into slot. Its buffer is
// released on every path; a raise of LoadImage goes on to the caller.
void LoadItem(SoundSlot& slot, const char* name, uint32_t key, int32_t item);
