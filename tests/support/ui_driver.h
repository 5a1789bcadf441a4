#pragma once
// Drives the windows of another process the way a player would: finds them,
// reads their controls (texts as code page 932 bytes), clicks, answers message
// boxes and moves windows. Used by the end-to-end tests and by ui_driver.exe.
#include <windows.h>

#include <string>
#include <vector>

namespace ui {

// The first visible top-level window of the process (and, when className is
// not null, of that class) to appear within timeoutMs; nullptr on time-out.
HWND WaitForWindow(DWORD processId, const char* className, DWORD timeoutMs);

// The first top-level window of the process that holds a control of id
// controlId (a visible one when visibleOnly) to appear within timeoutMs;
// nullptr on time-out. Tells one dialog from another of the same class.
HWND WaitForDialogWith(DWORD processId, int controlId, bool visibleOnly, DWORD timeoutMs);

std::string WindowText(HWND window);
std::string ControlText(HWND dialog, int id);

struct ControlState {
    bool exists = false;
    bool enabled = false;
    bool checked = false;
    bool visible = false;
    RECT rect{};  // screen coordinates
};
ControlState GetControlState(HWND dialog, int id);

// Presses a button or notifies the parent as a click on a static control would.
bool Click(HWND dialog, int id);

struct MessageBoxInfo {
    HWND window = nullptr;
    std::string caption;
    std::string text;
    std::vector<int> buttons;  // control ids: IDOK, IDCANCEL, ...
};
// Waits for a message box of the process; false on time-out.
bool WaitForMessageBox(DWORD processId, DWORD timeoutMs, MessageBoxInfo* info);
bool AnswerMessageBox(const MessageBoxInfo& box, int buttonId);

bool MoveWindowTo(HWND window, int x, int y);

}  // namespace ui
