#pragma once
// The platform's DirectSound declarations, with the multimedia types they use
// (the lean Windows headers leave those out).
#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>
