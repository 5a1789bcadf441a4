// ui_driver.exe: the UI driver from the command line, for scripts and for
// poking at a running launcher by hand. Texts are printed as hexadecimal code
// page 932 bytes, so that no console conversion can alter them.
// A process is named by its id or by its program's file name (launcher.exe).
//   ui_driver find PROCESS [CLASS]     window handle of the process
//   ui_driver dialog PROCESS ID        handle of its visible window that holds control ID
//   ui_driver text HWND ID             text of a control
//   ui_driver state HWND ID            enabled, checked, visible, rectangle
//   ui_driver click HWND ID
//   ui_driver msgbox PROCESS [BUTTON-ID] caption and text; answers when given an id
//   ui_driver move HWND X Y
#include <windows.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ui_driver.h"

namespace {

HWND ParseWindow(const char* text) {
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(std::strtoul(text, nullptr, 0)));
}

// A process id, or the id of a running process of that program name; 0 when none.
DWORD ParseProcess(const char* text) {
    char* end;
    unsigned long id = std::strtoul(text, &end, 0);
    if (*end == '\0') return id;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 0;
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    DWORD found = 0;
    for (BOOL more = Process32First(snapshot, &entry); more && found == 0;
         more = Process32Next(snapshot, &entry)) {
        if (lstrcmpiA(entry.szExeFile, text) == 0) found = entry.th32ProcessID;
    }
    CloseHandle(snapshot);
    return found;
}

void PrintWindow(HWND window) {
    std::printf("0x%lx\n", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(window)));
}

void PrintHex(const char* label, const std::string& bytes) {
    std::printf("%s=", label);
    for (unsigned char b : bytes) std::printf("%02x", b);
    std::printf("\n");
}

int Usage() {
    std::fprintf(stderr, "usage: ui_driver find|dialog|text|state|click|msgbox|move ...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    std::string command = argv[1];
    if (command == "find") {
        HWND window = ui::WaitForWindow(ParseProcess(argv[2]), argc > 3 ? argv[3] : nullptr, 10000);
        if (window == nullptr) return 1;
        PrintWindow(window);
        return 0;
    }
    if (command == "dialog" && argc > 3) {
        HWND window = ui::WaitForDialogWith(ParseProcess(argv[2]), std::atoi(argv[3]), true, 30000);
        if (window == nullptr) return 1;
        PrintWindow(window);
        return 0;
    }
    if (command == "msgbox") {
        ui::MessageBoxInfo box;
        if (!ui::WaitForMessageBox(ParseProcess(argv[2]), 10000, &box)) return 1;
        PrintHex("caption", box.caption);
        PrintHex("text", box.text);
        for (int id : box.buttons) std::printf("button=%d\n", id);
        if (argc > 3 && !ui::AnswerMessageBox(box, std::atoi(argv[3]))) return 1;
        return 0;
    }
    if (argc < 4) return Usage();
    HWND window = ParseWindow(argv[2]);
    int id = std::atoi(argv[3]);
    if (command == "text") {
        PrintHex("text", ui::ControlText(window, id));
        return 0;
    }
    if (command == "state") {
        ui::ControlState s = ui::GetControlState(window, id);
        if (!s.exists) return 1;
        std::printf("enabled=%d checked=%d visible=%d rect=%ld,%ld,%ld,%ld\n", s.enabled, s.checked,
                    s.visible, s.rect.left, s.rect.top, s.rect.right, s.rect.bottom);
        return 0;
    }
    if (command == "click") return ui::Click(window, id) ? 0 : 1;
    if (command == "move" && argc > 4) {
        return ui::MoveWindowTo(window, std::atoi(argv[3]), std::atoi(argv[4])) ? 0 : 1;
    }
    return Usage();
}
