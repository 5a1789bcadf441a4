/*
 * Finds top-level windows of another process by enumerating every window and filtering on owner
 * process, visibility, a held control, class and message-box shape, polling every 50 ms until a
 * match or the time-out. Controls of a found window are read through cross-process messages and
 * pressed by posting messages, so the driver never waits on the target's handlers.
 * WaitForMessageBox fills the MessageBoxInfo that AnswerMessageBox later uses; the answer only
 * takes effect while that window still exists.
 */
#include "ui_driver.h"

namespace ui {

namespace {

// Filter handed to MatchWindow through EnumWindows' LPARAM; found carries the match back out. The
// first four fields have no defaults, so every brace initialiser gives all four.
struct WindowSearch {
    DWORD processId;
    const char* className;
    bool messageBoxOnly;
    HWND found;
    int controlId = 0;  // when not 0: only windows that hold this control
    bool visibleOnly = true;
};

// The comparison ignores case; a class name of 256 characters or more is cut short by the buffer
// and so never matches.
bool IsClass(HWND window, const char* className) {
    char name[256];
    return GetClassNameA(window, name, sizeof name) > 0 && lstrcmpiA(name, className) == 0;
}

// A message box is a dialog whose buttons are its only push buttons and whose
// text is a static control; the launcher's own dialogs have other controls too.
bool LooksLikeMessageBox(HWND window) {
    if (!IsClass(window, "#32770")) return false;
    int statics = 0;
    int others = 0;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (IsClass(child, "Static")) {
            ++statics;
        } else if (IsClass(child, "Button")) {
            // The low four style bits hold the button type, so a check box or radio button counts
            // as another control and the dialog is not taken for a message box.
            LONG style = GetWindowLongA(child, GWL_STYLE) & 0x0F;
            if (style != BS_PUSHBUTTON && style != BS_DEFPUSHBUTTON) ++others;
        } else {
            ++others;
        }
    }
    return statics > 0 && others == 0;
}

BOOL CALLBACK MatchWindow(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<WindowSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId) return TRUE;
    if (search->visibleOnly && !IsWindowVisible(window)) return TRUE;
    if (search->controlId != 0 && GetDlgItem(window, search->controlId) == nullptr) return TRUE;
    if (search->className != nullptr && !IsClass(window, search->className)) return TRUE;
    if (search->messageBoxOnly && !LooksLikeMessageBox(window)) return TRUE;
    search->found = window;
    // Returning FALSE stops EnumWindows at the first match, so the earliest matching window in
    // enumeration order wins.
    return FALSE;
}

HWND Poll(WindowSearch search, DWORD timeoutMs) {
    DWORD start = GetTickCount();
    for (;;) {
        search.found = nullptr;
        EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
        // Unsigned subtraction keeps the elapsed time right when GetTickCount wraps; a timeoutMs
        // of 0 still makes one full pass.
        if (search.found != nullptr || GetTickCount() - start >= timeoutMs) return search.found;
        Sleep(50);
    }
}

}  // namespace

HWND WaitForWindow(DWORD processId, const char* className, DWORD timeoutMs) {
    // visibleOnly keeps its default of true, so only visible windows are found.
    return Poll(WindowSearch{processId, className, false, nullptr}, timeoutMs);
}

HWND WaitForDialogWith(DWORD processId, int controlId, bool visibleOnly, DWORD timeoutMs) {
    WindowSearch search{processId, nullptr, false, nullptr};
    search.controlId = controlId;
    search.visibleOnly = visibleOnly;
    return Poll(search, timeoutMs);
}

std::string WindowText(HWND window) {
    // WM_GETTEXT works across processes; the text arrives in the ANSI code page.
    int length = static_cast<int>(SendMessageA(window, WM_GETTEXTLENGTH, 0, 0));
    // One extra byte for the terminating null that WM_GETTEXT writes. The returned count excludes
    // it, so the resize drops it; text that grew between the two messages is cut to fit.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    int got = static_cast<int>(
        SendMessageA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0])));
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return text;
}

std::string ControlText(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    return control != nullptr ? WindowText(control) : std::string();
}

ControlState GetControlState(HWND dialog, int id) {
    ControlState state;
    HWND control = GetDlgItem(dialog, id);
    if (control == nullptr) return state;
    state.exists = true;
    state.enabled = IsWindowEnabled(control) != FALSE;
    state.visible = IsWindowVisible(control) != FALSE;
    state.checked = SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
    GetWindowRect(control, &state.rect);
    return state;
}

bool Click(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    if (control == nullptr) return false;
    if (IsClass(control, "Button")) {
        // BM_CLICK would wait for the launcher's whole command; posting keeps
        // the driver free to answer a message box that the command opens.
        PostMessageA(control, BM_CLICK, 0, 0);
    } else {
        // A static control notifies its parent only with SS_NOTIFY, so the notification is posted
        // to the dialog directly instead.
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, STN_CLICKED),
                     reinterpret_cast<LPARAM>(control));
    }
    return true;
}

bool WaitForMessageBox(DWORD processId, DWORD timeoutMs, MessageBoxInfo* info) {
    HWND box = Poll(WindowSearch{processId, nullptr, true, nullptr}, timeoutMs);
    if (box == nullptr) return false;
    info->window = box;
    info->caption = WindowText(box);
    info->text.clear();
    info->buttons.clear();
    // Every button's id is kept in order; text ends up as the last non-empty static, so a
    // text-less icon static never clears it.
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (IsClass(child, "Button")) {
            info->buttons.push_back(GetDlgCtrlID(child));
        } else if (IsClass(child, "Static")) {
            std::string text = WindowText(child);
            if (!text.empty()) info->text = text;
        }
    }
    return true;
}

bool AnswerMessageBox(const MessageBoxInfo& box, int buttonId) {
    HWND button = GetDlgItem(box.window, buttonId);
    if (button == nullptr) return false;
    // Posted like Click, so this returns before the box closes; callers that need it gone wait on
    // IsWindow themselves.
    PostMessageA(box.window, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
    return true;
}

bool MoveWindowTo(HWND window, int x, int y) {
    return SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE) !=
           FALSE;
}

}  // namespace ui
