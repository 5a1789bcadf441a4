// The DLL's entry point: the one place that decides what becomes of the
// library at load, at unload and at process exit.
#include <windows.h>

#include <new>

#include "api/sound_api_win32.h"

namespace {

// Made at load, destroyed by an unload; never at process exit.
SoundLibrary* library = nullptr;

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
    switch (reason) {
        case DLL_PROCESS_ATTACH:
            library = new (std::nothrow) SoundLibrary;
            if (library == nullptr) return FALSE;
            AttachEntries(library);
            return TRUE;
        case DLL_PROCESS_DETACH:
            // The process is ending (reserved is not null): its other threads
            // are gone, DirectSound's mixer among them, perhaps holding its
            // locks, and other DLLs may be detached already. Nothing is called
            // and nothing is waited for; the system takes everything back.
            if (reserved != nullptr) return TRUE;
            // FreeLibrary: the careful end, under the system's loader lock.
            AttachEntries(nullptr);
            library->EndStreamThreadsAtUnload();
            delete library;
            library = nullptr;
            return TRUE;
        default:
            return TRUE;
    }
}
