#include "base/system_code_page_win32.h"

#include <windows.h>

bool IsSystemLeadByte(unsigned char b) { return IsDBCSLeadByteEx(CP_ACP, b) != FALSE; }
