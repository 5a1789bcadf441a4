#pragma once
// A DirectSound device of the tests' own: COM objects that record every call
// in one Recorder and can be told to fail any of them.
//
// Threading: a stream's thread calls the buffer while the test moves its
// cursors. The call log is guarded by the recorder's lock (read it with
// CallsWith, CountOf and WaitForCount while a stream thread runs), and the
// buffer's cursors and playing state are atomics. Everything else is set up
// by the test before a thread starts.
#include "device/direct_sound_win32.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace fake {

class Buffer;

class Recorder {
  public:
    Recorder() = default;
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Every later call named "Method" or "Method(arguments)" returns result.
    void Fail(const std::string& call, HRESULT result) { failures_[call] = result; }
    // Every later call so named throws a C++ exception (std::runtime_error)
    // out of the device, as a faulty driver or an exhausted heap might.
    void Throw(const std::string& call) { throws_.insert(call); }
    // Logs "object.call" and answers with the injected failure, if any.
    HRESULT Record(const std::string& object, const std::string& call);
    // The calls logged so far whose text contains part.
    std::vector<std::string> CallsWith(const std::string& part) const;
    size_t CountOf(const std::string& part) const { return CallsWith(part).size(); }
    // Waits until at least count calls contain part; false after timeoutMs.
    bool WaitForCount(const std::string& part, size_t count, DWORD timeoutMs = 5000);

    // Read directly only while no stream thread runs.
    std::vector<std::string> calls;
    // Fake objects whose references have not all been released.
    int live = 0;
    // Every buffer created, kept (also once released) for inspection.
    std::vector<Buffer*> buffers;

  private:
    mutable std::mutex mutex_;
    std::condition_variable called_;
    std::map<std::string, HRESULT> failures_;
    std::set<std::string> throws_;
};

class Device final : public IDirectSound8 {
  public:
    explicit Device(Recorder& recorder) : recorder_(recorder) {}

    STDMETHOD(QueryInterface)(REFIID riid, void** object) override;
    STDMETHOD_(ULONG, AddRef)() override { return ++references_; }
    STDMETHOD_(ULONG, Release)() override { return --references_; }
    STDMETHOD(CreateSoundBuffer)
    (LPCDSBUFFERDESC desc, LPDIRECTSOUNDBUFFER* out, IUnknown* outer) override;
    STDMETHOD(GetCaps)(LPDSCAPS caps) override;
    STDMETHOD(DuplicateSoundBuffer)
    (LPDIRECTSOUNDBUFFER original, LPDIRECTSOUNDBUFFER* duplicate) override;
    STDMETHOD(SetCooperativeLevel)(HWND, DWORD) override;
    STDMETHOD(Compact)() override;
    STDMETHOD(GetSpeakerConfig)(LPDWORD) override;
    STDMETHOD(SetSpeakerConfig)(DWORD) override;
    STDMETHOD(Initialize)(LPCGUID) override;
    STDMETHOD(VerifyCertification)(LPDWORD) override;

    Recorder& recorder() { return recorder_; }
    ULONG references() const { return references_; }

  private:
    Recorder& recorder_;
    ULONG references_ = 1;
};

// Where the library opens the system's default device, tests hand it this
// device instead: "System.DirectSoundCreate8" is logged in its recorder (and
// can be told to fail there), and the device comes with a reference of its
// own. The device must outlive its use.
void SetDefaultDevice(Device* device);
HRESULT OpenDefaultDevice(IDirectSound8** device);

class Buffer final : public IDirectSoundBuffer8 {
  public:
    Buffer(Recorder& recorder, std::string name, DWORD flags, const WAVEFORMATEX& format,
           std::shared_ptr<std::vector<uint8_t>> memory);

    STDMETHOD(QueryInterface)(REFIID riid, void** object) override;
    STDMETHOD_(ULONG, AddRef)() override;
    STDMETHOD_(ULONG, Release)() override;
    STDMETHOD(GetCaps)(LPDSBCAPS caps) override;
    STDMETHOD(GetCurrentPosition)(LPDWORD play, LPDWORD write) override;
    STDMETHOD(GetFormat)(LPWAVEFORMATEX format, DWORD size, LPDWORD written) override;
    STDMETHOD(GetVolume)(LPLONG) override;
    STDMETHOD(GetPan)(LPLONG) override;
    STDMETHOD(GetFrequency)(LPDWORD) override;
    STDMETHOD(GetStatus)(LPDWORD status) override;
    STDMETHOD(Initialize)(LPDIRECTSOUND, LPCDSBUFFERDESC) override;
    STDMETHOD(Lock)
    (DWORD offset, DWORD bytes, LPVOID* region1, LPDWORD length1, LPVOID* region2, LPDWORD length2,
     DWORD flags) override;
    STDMETHOD(Play)(DWORD reserved1, DWORD reserved2, DWORD flags) override;
    STDMETHOD(SetCurrentPosition)(DWORD position) override;
    STDMETHOD(SetFormat)(LPCWAVEFORMATEX) override;
    STDMETHOD(SetVolume)(LONG volume) override;
    STDMETHOD(SetPan)(LONG pan) override;
    STDMETHOD(SetFrequency)(DWORD frequency) override;
    STDMETHOD(Stop)() override;
    STDMETHOD(Unlock)(LPVOID region1, DWORD length1, LPVOID region2, DWORD length2) override;
    STDMETHOD(Restore)() override;
    STDMETHOD(SetFX)(DWORD, LPDSEFFECTDESC, LPDWORD) override;
    STDMETHOD(AcquireResources)(DWORD, DWORD, LPDWORD) override;
    STDMETHOD(GetObjectInPath)(REFGUID, DWORD, REFGUID, LPVOID*) override;

    // The bytes of the buffer from offset on.
    std::string Bytes(size_t offset, size_t count) const;

    const std::string name;
    const DWORD flags;
    const WAVEFORMATEX format;
    std::shared_ptr<std::vector<uint8_t>> memory;
    ULONG references = 1;
    std::atomic<bool> playing{false};
    std::atomic<bool> looping{false};
    // The test moves the cursors as the device would while playing; the write
    // cursor is writeLead bytes ahead of the play cursor, round the buffer.
    std::atomic<DWORD> playCursor{0};
    std::atomic<DWORD> writeLead{0};
    // What SetNotificationPositions registered; Stop signals the events of
    // the stop position, as the device does when a playing buffer stops.
    std::vector<DSBPOSITIONNOTIFY> notifications;
    LONG volume = 0;
    LONG pan = 0;
    DWORD frequency = 0;
    DS3DBUFFER params3D{};

  private:
    HRESULT Call(const std::string& call) { return recorder_.Record(name, call); }
    Recorder& recorder_;
};

}  // namespace fake
