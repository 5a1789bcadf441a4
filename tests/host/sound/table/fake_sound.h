#pragma once
// A sound object of the host's tests: it keeps in memory what a sound of the
// library would do with its buffer, and counts what is done to it.
#include <cstdint>
#include <string>

#include "core/report_sites.h"
#include "core/failure_report.h"
#include "core/wave_chunks.h"
#include "sound_api.h"

class FakeSound : public SoundBase {
  public:
    // Raises go to reports.
    explicit FakeSound(FailureReports& reports) : reports_(reports) {}
    ~FakeSound() = default;

    void* Destroy(unsigned int) override { return this; }
    int Create(SoundCreateInfo* info) override {
        created = info != nullptr;
        return 0;
    }
    int SetStreaming(bool on) override {
        streaming = on;
        return 0;
    }
    int Play() override {
        if (!loaded) return 1;
        playing = true;
        ++plays;
        return 0;
    }
    int Pause() override {
        playing = false;
        return loaded ? 0 : 1;
    }
    int Stop() override {
        ++stops;
        return Pause();
    }
    int Close() override {
        loaded = false;
        playing = false;
        content.clear();
        return 0;
    }
    int Load(const char*) override { return 1; }
    int SetVolume(int32_t newVolume) override {
        volume = newVolume;
        return loaded ? 0 : 1;
    }
    int SetPan(int32_t newPan) override {
        if (!loaded) return 1;
        pan = newPan;
        return 0;
    }
    bool IsPlaying() override { return loaded && playing; }
    // Loads a wave image as the library's sounds do: the data chunk becomes
    // the content; anything else raises from the not-a-wave site.
    int LoadFromMemory(const void* image, uint32_t size) override {
        const uint8_t* bytes = static_cast<const uint8_t*>(image);
        WaveChunks chunks;
        if (ScanWaveChunks(bytes, size, &chunks) != WaveScan::kFound) {
            reports_.ThrowSoundException(report_site::kNotWaveImage, "not a wave image");
        }
        ++loads;
        loaded = true;
        content.assign(reinterpret_cast<const char*>(bytes + chunks.data.offset), chunks.data.size);
        return 0;
    }
    int PlayAt(float x, float, float) override {
        lastX = x;
        return Play();
    }
    int DuplicateInto(SoundBase* target) override {
        FakeSound* voice = static_cast<FakeSound*>(target);
        if (!loaded || voice == this) return 1;
        voice->Close();
        voice->loaded = true;
        voice->content = content;
        return 0;
    }
    float GetLevel(uint32_t) override { return 0.0f; }
    int SetFrequency(uint32_t newFrequency) override {
        if (!loaded) return 1;
        frequency = newFrequency;
        return 0;
    }
    int32_t GetPosition() override { return loaded ? 7 : 0; }

    bool created = false;
    bool loaded = false;
    // The data of the wave image it holds.
    std::string content;
    int loads = 0;
    int plays = 0;
    int stops = 0;
    float lastX = 0.0f;

  private:
    FailureReports& reports_;
};
