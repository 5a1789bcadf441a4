// The one-time initialisation and the per-thread keys that the C++ run-time
// linked into sound.dll asks of its thread library: g++ registers the
// library's unwind tables with pthread_once when the DLL loads, and keeps
// thread_local variables and each thread's exception state under
// pthread_key_* keys.
//
// The thread library linked statically with it (winpthreads) answers the
// first such call on a thread by making a record of that thread: an event, a
// duplicate of the thread's handle, a TLS index of its own. Nothing gives
// them back when the DLL is unloaded while the thread lives on: every
// LoadLibrary and FreeLibrary of sound.dll, even with nothing called, left
// two handles and a TLS index behind, and after about a thousand of them the
// next load ended the game (its TLS indexes run out).
//
// sound.dll is therefore linked with the functions below in place of the
// thread library's (-Wl,--wrap, sound/CMakeLists.txt): a once is a flag set
// by interlocked operations, a key is a TLS index of the system's. The
// destructor of a key runs for each thread that ends while the DLL is loaded
// (this module's thread-detach callback); when the DLL is unloaded it runs
// for the unloading thread and every key is given back. At process exit
// nothing is done: other threads are gone and may have held any lock.
//
// Threading: any thread may call these at any time, also before anything of
// the C++ run-time is constructed (the unwind tables register first): the
// state is constant-initialised and changed by interlocked operations only.
// The system's loader lock keeps the thread-detach callbacks and the unload
// from running at the same time.
#include <windows.h>

#include <pthread.h>

#include <cerrno>

namespace {

// Keys the run-time makes: one for thread_local variables, one for the
// exception state; room to spare.
constexpr int kMaxKeys = 32;
// Rounds of destructors at a thread's end: a destructor may set a value
// again.
constexpr int kDestructorRounds = 4;

enum OnceState : LONG { kNotRun = 0, kDone = 1, kRunning = 2 };
enum KeyState : LONG { kFree = 0, kClaimed = 1, kInUse = 2 };

struct Key {
    volatile LONG state;
    DWORD index;
    void (*destructor)(void*);
};

Key keys[kMaxKeys];

// Set when the process ends, before the run-time's exit list runs.
volatile LONG processEnding = 0;

void RunDestructorsOfThisThread() {
    for (int round = 0; round < kDestructorRounds; ++round) {
        bool ran = false;
        for (Key& key : keys) {
            if (key.state != kInUse || key.destructor == nullptr) continue;
            void* value = TlsGetValue(key.index);
            if (value == nullptr) continue;
            TlsSetValue(key.index, nullptr);
            key.destructor(value);
            ran = true;
        }
        if (!ran) return;
    }
}

// The library's own TLS callback: the system calls it when a thread ends and
// when the library is unloaded or the process ends (before the library's
// entry point, which runs the exit list).
void NTAPI OnThreadOrProcessEnd(PVOID, DWORD reason, PVOID reserved) {
    if (reason == DLL_THREAD_DETACH) RunDestructorsOfThisThread();
    if (reason == DLL_PROCESS_DETACH && reserved != nullptr) InterlockedExchange(&processEnding, 1);
}

// Constructed before every other static object of the library, so destroyed
// after all of them, at the end of an unload.
struct KeysGivenBackLast {
    ~KeysGivenBackLast() {
        if (processEnding) return;
        RunDestructorsOfThisThread();
        for (Key& key : keys) {
            if (InterlockedCompareExchange(&key.state, kFree, kInUse) == kInUse) {
                TlsFree(key.index);
            }
        }
    }
};
KeysGivenBackLast keysGivenBackLast __attribute__((init_priority(101)));

}  // namespace

// In the section of TLS callbacks that the run-time's TLS directory lists.
extern "C" {
extern PIMAGE_TLS_CALLBACK soundThreadKeysCallback;
PIMAGE_TLS_CALLBACK soundThreadKeysCallback __attribute__((section(".CRT$XLT"), used)) =
    OnThreadOrProcessEnd;

int __wrap_pthread_once(pthread_once_t* once, void (*init)(void)) {
    volatile LONG* state = once;
    if (InterlockedCompareExchange(state, kRunning, kNotRun) == kNotRun) {
        init();
        InterlockedExchange(state, kDone);
        return 0;
    }
    // Another thread runs it: wait until it is done.
    while (InterlockedCompareExchange(state, kDone, kDone) != kDone) SwitchToThread();
    return 0;
}

int __wrap_pthread_key_create(pthread_key_t* key, void (*destructor)(void*)) {
    const DWORD index = TlsAlloc();
    if (index == TLS_OUT_OF_INDEXES) return EAGAIN;
    for (Key& slot : keys) {
        if (InterlockedCompareExchange(&slot.state, kClaimed, kFree) != kFree) continue;
        slot.index = index;
        slot.destructor = destructor;
        InterlockedExchange(&slot.state, kInUse);
        *key = index;
        return 0;
    }
    TlsFree(index);
    return EAGAIN;
}

int __wrap_pthread_key_delete(pthread_key_t key) {
    for (Key& slot : keys) {
        if (slot.state == kInUse && slot.index == key &&
            InterlockedCompareExchange(&slot.state, kFree, kInUse) == kInUse) {
            TlsFree(key);
            return 0;
        }
    }
    return EINVAL;
}

// The system's TLS calls clear the thread's last error; the run-time's
// callers (a thread_local read between a failed call and its error code)
// expect it kept.
void* __wrap_pthread_getspecific(pthread_key_t key) {
    const DWORD error = GetLastError();
    void* value = TlsGetValue(key);
    SetLastError(error);
    return value;
}

int __wrap_pthread_setspecific(pthread_key_t key, const void* value) {
    const DWORD error = GetLastError();
    const BOOL set = TlsSetValue(key, const_cast<void*>(value));
    SetLastError(error);
    return set ? 0 : EINVAL;
}
}
