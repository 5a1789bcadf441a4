/*
 * Keeps up to ten registered sound sets and two pools of slot records reached through a byte
 * stride. AddSoundSet and ReloadPreloadedSets fill free source slots with a set's items through
 * LoadItem and LoadImage. AcquireVoice duplicates a source into the voice under the cursor with
 * Assign, loading an on-demand item first when no source holds it. Each slot records its key and
 * item: FindSource uses them to find loaded items, and ReleaseSoundSet uses them to find what to
 * free. Every load, free and create goes through a slot's sound pointer, so the pools must hold
 * slots with sounds before any of these runs.
 */
#include "table/sound_table.h"

#include <cstring>

#include "core/failure_report.h"
#include "core/player_texts.h"
#include "core/report_sites.h"
#include "fixed_text.h"

namespace {

// Read with an atomic load: another thread may set the flag while the sets
// load.
bool AbortRequested(const uint8_t* flag) { return __atomic_load_n(flag, __ATOMIC_ACQUIRE) == 1; }

}  // namespace

// Zeroing entries marks every set free, since inUse is false in a zeroed entry; the pool pointers
// are dropped without freeing their slots.
void SoundTable::Clear() {
    autoPlay = true;
    sourceSlots = nullptr;
    voiceSlots = nullptr;
    sourceCount = 0;
    voiceCount = 0;
    voiceCursor = 0;
    std::memset(entries, 0, sizeof entries);
}

// The offset is counted in bytes, so records may be larger than SoundSlot: with a stride of 40,
// index 3 lies 120 bytes past first. index must stay below the pool's count, since nothing here
// checks it.
SoundSlot* SoundTable::SlotAt(SoundSlot* first, int32_t index) const {
    return reinterpret_cast<SoundSlot*>(reinterpret_cast<char*>(first) + index * slotStride);
}

int32_t SoundTable::FindFreeEntry() const {
    for (int32_t i = 0; i < kSoundSetEntries; ++i) {
        if (!entries[i].inUse) return i;
    }
    reports_.ThrowSoundException(report_site::kSoundTableFull, kTableFullText, kSoundSetEntries);
}

int32_t SoundTable::FindEntry(uint32_t key) const {
    for (int32_t i = 0; i < kSoundSetEntries; ++i) {
        if (entries[i].inUse && entries[i].key == key) return i;
    }
    return -1;
}

// A key with no entry counts as preloaded, so SlotForOnDemandItem never evicts a slot whose key
// has no entry.
bool SoundTable::IsPreloaded(uint32_t key) const {
    const int32_t index = FindEntry(key);
    return index < 0 || entries[index].preload;
}

SoundSlot* SoundTable::FindSource(uint32_t key, int32_t item) const {
    for (int32_t j = 0; j < sourceCount; ++j) {
        SoundSlot* slot = SourceSlot(j);
        if (slot->inUse && slot->key == key && slot->item == item) return slot;
    }
    return nullptr;
}

int SoundTable::AddSoundSet(const char* name, uint32_t key, const uint8_t* abortFlag,
                            bool preload) {
    const uint8_t neverAbort = 0;
    // A null flag is replaced by a local zero; only a flag value of exactly 1 aborts.
    if (abortFlag == nullptr) abortFlag = &neverAbort;
    // Registered already: a game that registers its sets again on a new
    // device, where CreateAll has loaded them again. Registered once, it is
    // loaded once: only what no source holds is loaded.
    char copiedName[kSoundSetNameLength + 1];
    // The name is cut to the entry's length before the comparison, so a name too long for an entry
    // still matches the copy stored when it was registered.
    CopyText(copiedName, name);
    const int32_t registered = FindEntry(key);
    if (registered >= 0 && entries[registered].preload == preload &&
        std::strcmp(entries[registered].name, copiedName) == 0) {
        return preload ? LoadMissingItems(entries[registered], abortFlag) : 0;
    }
    // A key registered again with another name or preload flag takes a second entry, and FindEntry
    // keeps returning the first.
    const int32_t index = FindFreeEntry();
    SoundSetEntry& entry = entries[index];
    entry.inUse = true;
    CopyText(entry.name, name);
    entry.key = key;
    entry.preload = preload;
    if (!preload) {
        char line[128];
        FormatText(line, sizeof line, kOnDemandFormat, static_cast<unsigned>(key));
        reports_.WriteDiagnostic(line);
        return 0;
    }
    // A set without items loads nothing.
    const int32_t count = ItemCount(entry.name);
    if (count == 0) return 0;
    int32_t loaded = 0;
    // Free source slots are filled in pool order, and the count loaded so far doubles as the next
    // item index. With count 3 and slots 0 and 2 in use, items 0, 1 and 2 go to slots 1, 3 and 4.
    for (int32_t j = 0; j < sourceCount; ++j) {
        // The flag is checked before every slot, in use or not, so an abort keeps the items loaded
        // so far and the entry registered.
        if (AbortRequested(abortFlag)) return 1;
        SoundSlot& slot = *SourceSlot(j);
        if (slot.inUse) continue;
        // An item that fails to load counts as loaded all the same: its slot
        // stays free and it is not tried again.
        LoadItem(slot, entry.name, key, loaded);
        if (++loaded >= count) return 0;
    }
    reports_.ThrowSoundException(report_site::kNoFreeSource, kNoFreeSourceText, sourceCount);
}

SoundSlot* SoundTable::SlotForOnDemandItem() {
    for (int32_t j = 0; j < sourceCount; ++j) {
        SoundSlot* slot = SourceSlot(j);
        if (!slot->inUse) return slot;
    }
    for (int32_t j = 0; j < sourceCount; ++j) {
        SoundSlot* slot = SourceSlot(j);
        // The first slot of an on-demand set is closed and handed back; slots of preloaded or
        // unknown keys are kept.
        if (!IsPreloaded(slot->key)) {
            Free(*slot);
            return slot;
        }
    }
    return nullptr;
}

SoundSlot* SoundTable::AcquireVoice(uint32_t key, int32_t item, VoiceHandle* owner) {
    // With no voices nothing is bound and the cursor stays.
    if (voiceCount == 0) return nullptr;
    // The voice under the cursor is taken whatever it holds.
    SoundSlot* voice = VoiceSlot(voiceCursor);
    if (IsPreloaded(key)) {
        SoundSlot* source = FindSource(key, item);
        // A preloaded item that failed to load has no source, so no voice is handed out and the
        // cursor stays where it is.
        if (source == nullptr) return nullptr;
        Assign(*voice, *source, owner);
    } else {
        const int32_t index = FindEntry(key);
        if (index < 0) {
            reports_.ThrowSoundException(report_site::kSoundSetNotFound, kSetNotFoundText,
                                         static_cast<int32_t>(key));
        }
        SoundSlot* source = FindSource(key, item);
        if (source == nullptr) {
            source = SlotForOnDemandItem();
            // Every source holds a preloaded item: the voice holds its own copy.
            if (source == nullptr) source = voice;
            // When the voice itself was chosen, Assign sees it as its own source and keeps what
            // was just loaded.
            LoadItem(*source, entries[index].name, key, item);
        }
        Assign(*voice, *source, owner);
    }
    // The voice records what it plays, so that releasing the set frees it too.
    voice->key = key;
    voice->item = item;
    voice->autoPlay = autoPlay;
    MoveCursor();
    return voice;
}

void SoundTable::MoveCursor() {
    // Walks the pool at most once and stops at the first voice that is free or does not loop. With
    // three voices, the cursor at 0 and voices 1 and 2 looping, it visits 1, then 2, then 0. If
    // every voice loops, the cursor ends where it started.
    for (int32_t step = 0; step < voiceCount; ++step) {
        voiceCursor = voiceCursor + 1 == voiceCount ? 0 : voiceCursor + 1;
        const SoundSlot* next = VoiceSlot(voiceCursor);
        if (!next->inUse || !next->sound->loop) return;
    }
}

void SoundTable::Free(SoundSlot& slot) {
    slot.inUse = false;
    slot.owner = nullptr;
    slot.sound->Close();
}

int SoundTable::ReleaseSoundSet(uint32_t key) {
    for (int32_t j = 0; j < sourceCount; ++j) {
        SoundSlot& slot = *SourceSlot(j);
        if (slot.inUse && slot.key == key) Free(slot);
    }
    // Voices are searched too, since AcquireVoice stamps each one with its key and item. The entry
    // stays, so an on-demand set reloads items when next played, while a preloaded set's items
    // return only through ReloadPreloadedSets or a repeated AddSoundSet.
    for (int32_t j = 0; j < voiceCount; ++j) {
        SoundSlot& slot = *VoiceSlot(j);
        if (slot.inUse && slot.key == key) Free(slot);
    }
    return 0;
}

int SoundTable::ReleaseAllSlots() {
    for (int32_t j = 0; j < sourceCount; ++j) {
        if (SourceSlot(j)->inUse) Free(*SourceSlot(j));
    }
    for (int32_t j = 0; j < voiceCount; ++j) {
        if (VoiceSlot(j)->inUse) Free(*VoiceSlot(j));
    }
    return 0;
}

int SoundTable::SetAutoPlay(bool on) {
    // Voices already handed out take the new value, and later AcquireVoice calls copy the field.
    for (int32_t j = 0; j < voiceCount; ++j) VoiceSlot(j)->autoPlay = on;
    autoPlay = on;
    return 0;
}

void SoundTable::StopAllVoices() {
    for (int32_t j = 0; j < voiceCount; ++j) {
        if (VoiceSlot(j)->inUse) VoiceSlot(j)->sound->Stop();
    }
}

int SoundTable::CreateAll(SoundCreateInfo* info) {
    for (int32_t j = 0; j < sourceCount; ++j) SourceSlot(j)->sound->Create(info);
    for (int32_t j = 0; j < voiceCount; ++j) VoiceSlot(j)->sound->Create(info);
    return 0;
}

int SoundTable::ReloadPreloadedSets() {
    const uint8_t neverAbort = 0;
    for (const SoundSetEntry& entry : entries) {
        // The result is dropped: with a zero flag LoadMissingItems cannot abort.
        if (entry.inUse && entry.preload) LoadMissingItems(entry, &neverAbort);
    }
    return 0;
}

int SoundTable::LoadMissingItems(const SoundSetEntry& entry, const uint8_t* abortFlag) {
    // free only moves forward: a slot that takes an item becomes in use and is stepped over by the
    // next scan, while a slot whose load failed stays free and is reused.
    int32_t free = 0;
    const int32_t count = ItemCount(entry.name);
    for (int32_t item = 0; item < count; ++item) {
        // Items already held are skipped, so a rerun after a partial load only fills the gaps.
        if (FindSource(entry.key, item) != nullptr) continue;
        if (AbortRequested(abortFlag)) return 1;
        while (free < sourceCount && SourceSlot(free)->inUse) ++free;
        if (free == sourceCount) {
            reports_.ThrowSoundException(report_site::kNoFreeSource, kNoFreeSourceText,
                                         sourceCount);
        }
        // A slot whose item fails to load stays free for the next one.
        LoadItem(*SourceSlot(free), entry.name, entry.key, item);
    }
    return 0;
}

int InitSlot(SoundSlot& slot) {
    slot.sound = nullptr;
    slot.key = 0;
    slot.item = 0;
    slot.inUse = false;
    slot.owner = nullptr;
    slot.autoPlay = true;
    return 0;
}

int LoadImage(SoundSlot& slot, const void* image, uint32_t size, uint32_t key, int32_t item) {
    // The slot is freed first, so a failed load never leaves it under its old key and item.
    slot.inUse = false;
    slot.owner = nullptr;
    slot.sound->Close();
    if (slot.sound->LoadFromMemory(image, size) != 0) return 1;
    slot.key = key;
    slot.item = item;
    slot.inUse = true;
    slot.owner = nullptr;
    return 0;
}

int Assign(SoundSlot& voice, SoundSlot& source, VoiceHandle* owner) {
    voice.inUse = true;
    voice.owner = owner;
    // A voice that is its own source already holds the item, and closing it would drop that item.
    if (&source == &voice) return 0;
    voice.sound->Close();
    // The voice is marked in use and owned before DuplicateInto, whatever that call returns.
    return source.sound->DuplicateInto(voice.sound);
}

void LoadItem(SoundSlot& slot, const char* name, uint32_t key, int32_t item) {
    ItemImage image;
    if (!ReadItem(name, item, &image)) {
        // Nothing to load: the slot ends free, as after a failed load.
        slot.inUse = false;
        slot.owner = nullptr;
        slot.sound->Close();
        return;
    }
    // The result is dropped; when the load fails, LoadImage has already left the slot free.
    LoadImage(slot, image.bytes.get(), image.size, key, item);
}
