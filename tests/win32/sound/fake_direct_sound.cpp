/*
 * A fake DirectSound built from COM objects. Each method first passes its call text through
 * Recorder::Record, which logs it under the lock, wakes any waiters and returns an injected
 * HRESULT or throws; the method does its own work only when that result succeeded. Device makes
 * Buffers, which register in the recorder's buffers list and count as live, and a Buffer hands out
 * 3D and notify children that hold a reference on it. Buffer::Release never deletes, so the
 * Recorder's destructor frees every buffer. SetDefaultDevice must be called before
 * OpenDefaultDevice can hand a device out.
 */
#include "fake_direct_sound.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <new>
#include <stdexcept>

#include "fixed_text.h"

namespace fake {

namespace {

// Formats a DWORD as eight upper-case hex digits after 0x, e.g. 0x80 gives "0x00000080", so a test
// can inject a failure for one exact CreateSoundBuffer text.
std::string Hex(DWORD value) {
    char text[16];
    FormatText(text, sizeof text, "0x%08lX", static_cast<unsigned long>(value));
    return text;
}

// Args("Play", 1) gives "Play(1)"; because Record also matches the text before '(', Fail("Play")
// hits every Play, while Fail("Play(1)") hits only this argument.
std::string Args(const char* method, long long a) {
    return std::string(method) + "(" + std::to_string(a) + ")";
}

// An interface that a fake buffer hands out: it holds its buffer alive, counts
// as a live object and answers no other interface.
template <typename Interface>
class BufferChild : public Interface {
  public:
    // The child holds a reference on its owner, and live counts it too, so live reaches zero only
    // once every child has been released as well.
    BufferChild(Recorder& recorder, Buffer* owner) : recorder_(recorder), owner_(owner) {
        owner_->AddRef();
        ++recorder_.live;
    }
    virtual ~BufferChild() = default;

    STDMETHOD(QueryInterface)(REFIID, void** object) override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++references_; }
    // On the last release the child lowers live, releases its owner and then deletes itself; left
    // is taken first so the return reads no freed member.
    STDMETHOD_(ULONG, Release)() override {
        const ULONG left = --references_;
        if (left == 0) {
            --recorder_.live;
            owner_->Release();
            delete this;
        }
        return left;
    }

  protected:
    Recorder& recorder_;
    Buffer* owner_;

  private:
    ULONG references_ = 1;
};

class Buffer3D final : public BufferChild<IDirectSound3DBuffer> {
  public:
    using BufferChild::BufferChild;

    STDMETHOD(GetAllParameters)(LPDS3DBUFFER) override { return E_NOTIMPL; }
    STDMETHOD(GetConeAngles)(LPDWORD, LPDWORD) override { return E_NOTIMPL; }
    STDMETHOD(GetConeOrientation)(LPD3DVECTOR) override { return E_NOTIMPL; }
    STDMETHOD(GetConeOutsideVolume)(LPLONG) override { return E_NOTIMPL; }
    STDMETHOD(GetMaxDistance)(LPD3DVALUE) override { return E_NOTIMPL; }
    STDMETHOD(GetMinDistance)(LPD3DVALUE) override { return E_NOTIMPL; }
    STDMETHOD(GetMode)(LPDWORD) override { return E_NOTIMPL; }
    STDMETHOD(GetPosition)(LPD3DVECTOR) override { return E_NOTIMPL; }
    STDMETHOD(GetVelocity)(LPD3DVECTOR) override { return E_NOTIMPL; }
    STDMETHOD(SetAllParameters)(LPCDS3DBUFFER params, DWORD apply) override {
        char call[96];
        FormatText(call, sizeof call, "SetAllParameters(%g,%g,%g;%lu)", params->vPosition.x,
                   params->vPosition.y, params->vPosition.z, static_cast<unsigned long>(apply));
        // Logged as e.g. "Buffer1/3D.SetAllParameters(1,2,3;0)"; params3D changes only when no
        // failure was injected.
        const HRESULT result = recorder_.Record(owner_->name + "/3D", call);
        if (SUCCEEDED(result)) owner_->params3D = *params;
        return result;
    }
    STDMETHOD(SetConeAngles)(DWORD, DWORD, DWORD) override { return E_NOTIMPL; }
    STDMETHOD(SetConeOrientation)(D3DVALUE, D3DVALUE, D3DVALUE, DWORD) override {
        return E_NOTIMPL;
    }
    STDMETHOD(SetConeOutsideVolume)(LONG, DWORD) override { return E_NOTIMPL; }
    STDMETHOD(SetMaxDistance)(D3DVALUE, DWORD) override { return E_NOTIMPL; }
    STDMETHOD(SetMinDistance)(D3DVALUE, DWORD) override { return E_NOTIMPL; }
    STDMETHOD(SetMode)(DWORD, DWORD) override { return E_NOTIMPL; }
    STDMETHOD(SetPosition)(D3DVALUE, D3DVALUE, D3DVALUE, DWORD) override { return E_NOTIMPL; }
    STDMETHOD(SetVelocity)(D3DVALUE, D3DVALUE, D3DVALUE, DWORD) override { return E_NOTIMPL; }
};

class Notify final : public BufferChild<IDirectSoundNotify> {
  public:
    using BufferChild::BufferChild;

    STDMETHOD(SetNotificationPositions)(DWORD count, LPCDSBPOSITIONNOTIFY positions) override {
        // An injected failure is answered before the playing check, and a call made while the
        // buffer plays is refused, keeping the old list.
        const HRESULT result =
            recorder_.Record(owner_->name + "/Notify", Args("SetNotificationPositions", count));
        if (FAILED(result)) return result;
        if (owner_->playing) return DSERR_INVALIDCALL;
        // Replaces any earlier list; a count of zero clears it.
        owner_->notifications.assign(positions, positions + count);
        return DS_OK;
    }
};

}  // namespace

// Only here are buffers deleted, so every pointer in buffers stays usable for inspection until the
// recorder itself goes.
Recorder::~Recorder() {
    for (Buffer* buffer : buffers) delete buffer;
}

// The method is the text before '(', or the whole call if there is none. An exact-call failure
// wins over a method-name one, and a throw wins over both. The throw comes after the lock is
// released and waiters are woken, so the call still shows in the log.
HRESULT Recorder::Record(const std::string& object, const std::string& call) {
    const std::string method = call.substr(0, call.find('('));
    HRESULT result = DS_OK;
    bool toThrow = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        calls.push_back(object + "." + call);
        toThrow = throws_.count(call) != 0 || throws_.count(method) != 0;
        auto found = failures_.find(call);
        if (found == failures_.end()) found = failures_.find(method);
        if (found != failures_.end()) result = found->second;
    }
    // Notified outside the lock, so a woken waiter can take it straight away.
    called_.notify_all();
    if (toThrow) throw std::runtime_error("fake device: " + call);
    return result;
}

std::vector<std::string> Recorder::CallsWith(const std::string& part) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> found;
    for (const std::string& call : calls) {
        if (call.find(part) != std::string::npos) found.push_back(call);
    }
    return found;
}

// The predicate recounts on each wake and once more at the timeout, so a count reached just then
// still gives true; a count of zero returns true at once.
bool Recorder::WaitForCount(const std::string& part, size_t count, DWORD timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    return called_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        size_t found = 0;
        for (const std::string& call : calls) {
            if (call.find(part) != std::string::npos) ++found;
        }
        return found >= count;
    });
}

HRESULT Device::QueryInterface(REFIID, void** object) {
    *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT Device::CreateSoundBuffer(LPCDSBUFFERDESC desc, LPDIRECTSOUNDBUFFER* out, IUnknown* outer) {
    *out = nullptr;
    // Logged before the parameters are checked, so an invalid request still appears in the log,
    // and an injected failure is answered ahead of DSERR_INVALIDPARAM.
    const HRESULT result =
        recorder_.Record("Device", "CreateSoundBuffer(" + Hex(desc->dwFlags) + "," +
                                       std::to_string(desc->dwBufferBytes) + ")");
    if (FAILED(result)) return result;
    if (desc->dwSize != sizeof(DSBUFFERDESC) || outer != nullptr || desc->lpwfxFormat == nullptr ||
        desc->dwBufferBytes == 0)
        return DSERR_INVALIDPARAM;
    // Out of memory, a device answers with its result code, as DirectSound does.
    std::shared_ptr<std::vector<uint8_t>> memory;
    try {
        // The 0xEE fill lets a test tell, through Bytes, the bytes the library wrote from those it
        // never touched.
        memory = std::make_shared<std::vector<uint8_t>>(desc->dwBufferBytes, 0xEE);
    } catch (const std::bad_alloc&) {
        return DSERR_OUTOFMEMORY;
    }
    // Numbered by buffers ever made, released ones included: the third buffer is "Buffer3".
    Buffer* buffer = new Buffer(recorder_, "Buffer" + std::to_string(recorder_.buffers.size() + 1),
                                desc->dwFlags, *desc->lpwfxFormat, memory);
    *out = reinterpret_cast<IDirectSoundBuffer*>(static_cast<IDirectSoundBuffer8*>(buffer));
    return DS_OK;
}

HRESULT Device::GetCaps(LPDSCAPS caps) {
    // The result is returned after the caps are filled, so even an injected failure leaves the two
    // flags and the rate written.
    const HRESULT result = recorder_.Record("Device", Args("GetCaps", caps->dwSize));
    if (caps->dwSize != sizeof(DSCAPS)) return DSERR_INVALIDPARAM;
    caps->dwFlags = DSCAPS_SECONDARY16BIT | DSCAPS_SECONDARYSTEREO;
    caps->dwMaxSecondarySampleRate = 100000;
    return result;
}

HRESULT Device::DuplicateSoundBuffer(LPDIRECTSOUNDBUFFER original, LPDIRECTSOUNDBUFFER* duplicate) {
    *duplicate = nullptr;
    // Reverses the cast in CreateSoundBuffer. The duplicate shares memory with its source, so
    // bytes written through one are seen by both, but it has its own cursors, playing state and
    // notifications.
    Buffer* source = static_cast<Buffer*>(reinterpret_cast<IDirectSoundBuffer8*>(original));
    const HRESULT result = recorder_.Record("Device", "DuplicateSoundBuffer(" + source->name + ")");
    if (FAILED(result)) return result;
    Buffer* buffer = new Buffer(recorder_, "Buffer" + std::to_string(recorder_.buffers.size() + 1),
                                source->flags, source->format, source->memory);
    *duplicate = reinterpret_cast<IDirectSoundBuffer*>(static_cast<IDirectSoundBuffer8*>(buffer));
    return DS_OK;
}

namespace {
Device* defaultDevice = nullptr;
}  // namespace

void SetDefaultDevice(Device* device) { defaultDevice = device; }

HRESULT OpenDefaultDevice(IDirectSound8** device) {
    *device = nullptr;
    // With no device set nothing is logged; on success the AddRef gives the caller a reference of
    // its own.
    if (defaultDevice == nullptr) return DSERR_NODRIVER;
    const HRESULT result = defaultDevice->recorder().Record("System", "DirectSoundCreate8");
    if (FAILED(result)) return result;
    defaultDevice->AddRef();
    *device = defaultDevice;
    return DS_OK;
}

HRESULT Device::SetCooperativeLevel(HWND, DWORD) {
    return recorder_.Record("Device", "SetCooperativeLevel");
}
HRESULT Device::Compact() { return recorder_.Record("Device", "Compact"); }
HRESULT Device::GetSpeakerConfig(LPDWORD) { return E_NOTIMPL; }
HRESULT Device::SetSpeakerConfig(DWORD) { return E_NOTIMPL; }
HRESULT Device::Initialize(LPCGUID) { return DSERR_ALREADYINITIALIZED; }
HRESULT Device::VerifyCertification(LPDWORD) { return E_NOTIMPL; }

// Registering in buffers and live here means duplicates are counted and listed just like created
// buffers.
Buffer::Buffer(Recorder& recorder, std::string bufferName, DWORD bufferFlags,
               const WAVEFORMATEX& bufferFormat, std::shared_ptr<std::vector<uint8_t>> bytes)
    : name(std::move(bufferName)),
      flags(bufferFlags),
      format(bufferFormat),
      memory(std::move(bytes)),
      recorder_(recorder) {
    recorder_.buffers.push_back(this);
    ++recorder_.live;
}

// Only the three buffer IIDs return this with an AddRef. The 3D and notify interfaces are new
// child objects each time, and their count starts at 1. The query is logged before the flag check,
// so a buffer without the flag still logs it.
HRESULT Buffer::QueryInterface(REFIID riid, void** object) {
    *object = nullptr;
    if (riid == IID_IDirectSoundBuffer8 || riid == IID_IDirectSoundBuffer || riid == IID_IUnknown) {
        const HRESULT result = Call("QueryInterface(IDirectSoundBuffer8)");
        if (FAILED(result)) return result;
        AddRef();
        *object = static_cast<IDirectSoundBuffer8*>(this);
        return DS_OK;
    }
    if (riid == IID_IDirectSound3DBuffer) {
        const HRESULT result = Call("QueryInterface(IDirectSound3DBuffer)");
        if (FAILED(result)) return result;
        if (!(flags & DSBCAPS_CTRL3D)) return E_NOINTERFACE;
        *object = static_cast<IDirectSound3DBuffer*>(new Buffer3D(recorder_, this));
        return DS_OK;
    }
    if (riid == IID_IDirectSoundNotify) {
        const HRESULT result = Call("QueryInterface(IDirectSoundNotify)");
        if (FAILED(result)) return result;
        if (!(flags & DSBCAPS_CTRLPOSITIONNOTIFY)) return E_NOINTERFACE;
        *object = static_cast<IDirectSoundNotify*>(new Notify(recorder_, this));
        return DS_OK;
    }
    return E_NOINTERFACE;
}

ULONG Buffer::AddRef() { return ++references; }

// live drops once, when the count reaches zero, and the buffer is never deleted; each extra
// release is appended to calls as text, not counted down, so CountOf can find it.
ULONG Buffer::Release() {
    if (references == 0) {
        recorder_.calls.push_back(name + ".Release after the last reference");
        return 0;
    }
    if (--references == 0) --recorder_.live;
    return references;
}

HRESULT Buffer::GetCaps(LPDSBCAPS caps) {
    const HRESULT result = Call("GetCaps");
    if (FAILED(result)) return result;
    if (caps->dwSize < sizeof(DSBCAPS)) return DSERR_INVALIDPARAM;
    caps->dwFlags = flags;
    // Taken from the shared memory, so a duplicate reports its source's size.
    caps->dwBufferBytes = static_cast<DWORD>(memory->size());
    return DS_OK;
}

HRESULT Buffer::GetCurrentPosition(LPDWORD play, LPDWORD write) {
    const HRESULT result = Call("GetCurrentPosition");
    if (FAILED(result)) return result;
    const DWORD cursor = playCursor;
    if (play != nullptr) *play = cursor;
    // The cursor is read once so both answers agree while the test moves it. With 4096 bytes,
    // cursor 4000 and writeLead 200, the write cursor is 104.
    if (write != nullptr) *write = (cursor + writeLead) % static_cast<DWORD>(memory->size());
    return DS_OK;
}

std::string Buffer::Bytes(size_t offset, size_t count) const {
    // Copies count raw bytes from offset; the caller keeps offset plus count within memory.
    return std::string(reinterpret_cast<const char*>(memory->data()) + offset, count);
}

HRESULT Buffer::GetFormat(LPWAVEFORMATEX out, DWORD size, LPDWORD written) {
    const HRESULT result = Call("GetFormat");
    if (FAILED(result)) return result;
    // Copies at most size bytes, but written always reports the full structure size.
    std::memcpy(out, &format, std::min<DWORD>(size, sizeof format));
    if (written != nullptr) *written = sizeof format;
    return DS_OK;
}

HRESULT Buffer::GetVolume(LPLONG) { return E_NOTIMPL; }
HRESULT Buffer::GetPan(LPLONG) { return E_NOTIMPL; }
HRESULT Buffer::GetFrequency(LPDWORD) { return E_NOTIMPL; }

HRESULT Buffer::GetStatus(LPDWORD status) {
    const HRESULT result = Call("GetStatus");
    if (FAILED(result)) return result;
    *status = (playing ? DSBSTATUS_PLAYING : 0) | (playing && looping ? DSBSTATUS_LOOPING : 0);
    return DS_OK;
}

HRESULT Buffer::Initialize(LPDIRECTSOUND, LPCDSBUFFERDESC) { return DSERR_ALREADYINITIALIZED; }

HRESULT Buffer::Lock(DWORD offset, DWORD bytes, LPVOID* region1, LPDWORD length1, LPVOID* region2,
                     LPDWORD length2, DWORD) {
    const HRESULT result =
        Call("Lock(" + std::to_string(offset) + "," + std::to_string(bytes) + ")");
    if (FAILED(result)) return result;
    // With 4096 bytes, offset 4000 and 200 bytes: region1 holds 96 bytes at 4000, region2 is the
    // start and length2 is 104; when the lock fits, region2 is null and length2 is 0.
    if (offset >= memory->size() || bytes > memory->size()) return DSERR_INVALIDPARAM;
    // Like the real thing, a lock that runs past the end wraps to the start.
    const DWORD first = std::min<DWORD>(bytes, static_cast<DWORD>(memory->size()) - offset);
    *region1 = memory->data() + offset;
    *length1 = first;
    if (region2 != nullptr) *region2 = first < bytes ? memory->data() : nullptr;
    if (length2 != nullptr) *length2 = bytes - first;
    return DS_OK;
}

// The reserved arguments are ignored, and the play cursor stays where it was.
HRESULT Buffer::Play(DWORD, DWORD, DWORD playFlags) {
    const HRESULT result = Call(Args("Play", playFlags));
    if (FAILED(result)) return result;
    playing = true;
    looping = (playFlags & DSBPLAY_LOOPING) != 0;
    return DS_OK;
}

HRESULT Buffer::SetCurrentPosition(DWORD position) {
    const HRESULT result = Call(Args("SetCurrentPosition", position));
    if (FAILED(result)) return result;
    playCursor = position;
    return DS_OK;
}

// Always refused, whatever the format.
HRESULT Buffer::SetFormat(LPCWAVEFORMATEX) { return DSERR_INVALIDCALL; }

HRESULT Buffer::SetVolume(LONG newVolume) {
    const HRESULT result = Call(Args("SetVolume", newVolume));
    if (FAILED(result)) return result;
    if (newVolume > DSBVOLUME_MAX || newVolume < DSBVOLUME_MIN) return DSERR_INVALIDPARAM;
    volume = newVolume;
    return DS_OK;
}

HRESULT Buffer::SetPan(LONG newPan) {
    const HRESULT result = Call(Args("SetPan", newPan));
    if (FAILED(result)) return result;
    if (!(flags & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
    if (newPan > DSBPAN_RIGHT || newPan < DSBPAN_LEFT) return DSERR_INVALIDPARAM;
    pan = newPan;
    return DS_OK;
}

HRESULT Buffer::SetFrequency(DWORD newFrequency) {
    const HRESULT result = Call(Args("SetFrequency", newFrequency));
    if (FAILED(result)) return result;
    // Zero is accepted as it stands; otherwise the rate must lie from 100 to 100000.
    if (newFrequency != 0 && (newFrequency < 100 || newFrequency > 100000))
        return DSERR_INVALIDPARAM;
    frequency = newFrequency;
    return DS_OK;
}

HRESULT Buffer::Stop() {
    const HRESULT result = Call("Stop");
    if (FAILED(result)) return result;
    // exchange makes only a playing-to-stopped change signal the stop events, so a second Stop
    // signals nothing.
    if (playing.exchange(false)) {
        for (const DSBPOSITIONNOTIFY& position : notifications) {
            if (position.dwOffset == static_cast<DWORD>(DSBPN_OFFSETSTOP)) {
                SetEvent(position.hEventNotify);
            }
        }
    }
    return DS_OK;
}

// Only logs the lengths: the bytes were already written straight into memory through Lock.
HRESULT Buffer::Unlock(LPVOID, DWORD length1, LPVOID, DWORD length2) {
    return Call("Unlock(" + std::to_string(length1) + "," + std::to_string(length2) + ")");
}

HRESULT Buffer::Restore() { return Call("Restore"); }
HRESULT Buffer::SetFX(DWORD, LPDSEFFECTDESC, LPDWORD) { return E_NOTIMPL; }
HRESULT Buffer::AcquireResources(DWORD, DWORD, LPDWORD) { return E_NOTIMPL; }
HRESULT Buffer::GetObjectInPath(REFGUID, DWORD, REFGUID, LPVOID*) { return E_NOTIMPL; }

}  // namespace fake
