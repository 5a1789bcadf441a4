// A DLL whose detach of an ending thread takes longer than a stream thread's
// stop wait, while it holds the system's loader lock as every thread detach
// does: what a slow DLL of the game's process does to the library's threads.
#include <windows.h>

namespace {

volatile LONG slow = 0;

}  // namespace

// While on, every thread that ends spends this long in this DLL's detach.
extern "C" __declspec(dllexport) void SlowThreadDetach(LONG on) { InterlockedExchange(&slow, on); }

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_THREAD_DETACH && slow != 0) Sleep(2500);
    return TRUE;
}
