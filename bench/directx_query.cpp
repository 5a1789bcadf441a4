// Runs the DirectX probe once in a fresh process (or, with --no-query, only
// starts and ends), so that the probe's cost can be told apart.
#include <windows.h>

#include <cstring>

#include "shell/directx_probe_win32.h"

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--no-query") == 0) return 0;
    return IsDirectXReady() ? 0 : 1;
}
