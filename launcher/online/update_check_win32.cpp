/*
 * Runs the online update from the main dialog: it downloads update.ini into the temporary folder,
 * reads its [update] keys and compares the offered version with the configured one. When a
 * download is called for, the program is fetched as update.exe into the same folder, opened for
 * shared reading and checked against the roads that FindUpdateRoads opens. It is then either
 * started, with the launcher closing, or deleted, with a message. Both files reuse one path
 * buffer.
 */
#include "online/update_check_win32.h"

#include <shellapi.h>

#include "base/path_join.h"
#include "base/system_code_page_win32.h"
#include "online/update_decision.h"
#include "online/update_trust.h"
#include "online/update_trust_win32.h"

namespace {

constexpr char kVersionCaption[] = "version check";

// True when the proof of one road open to the program holds.
bool PassesCheck(const UpdateRoads& roads, HANDLE program, const char* path) {
    // The roads are tried in the order key, signer, channel, stopping at the first proof that
    // holds; a closed road's check never runs.
    return (roads.key && HasPublisherSignature(program, roads.publisherSignature)) ||
           (roads.signer && IsSignedByOneOf(program, path, roads.signers)) ||
           (roads.channel && HasSha256(program, roads.sha256));
}

// Starts the program when it passes its check; otherwise deletes it.
bool StartCheckedProgram(const UpdateRoads& roads, const char* path) {
    // Shared for reading only while it is checked and started: nobody can
    // change or replace it in between.
    HANDLE program = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    // A file that cannot be opened counts as failing its check and is deleted like one that fails.
    bool trusted = program != INVALID_HANDLE_VALUE && PassesCheck(roads, program, path);
    if (trusted) ShellExecuteA(nullptr, "open", path, nullptr, nullptr, SW_SHOWNORMAL);
    // The handle is closed only after ShellExecuteA has returned, so the file stays shared for
    // reading only through the start.
    if (program != INVALID_HANDLE_VALUE) CloseHandle(program);
    if (!trusted) DeleteFileA(path);
    return trusted;
}

}  // namespace

void CheckForUpdate(HWND mainDialog, const LauncherConfig& config, const DownloadSetup& downloads) {
    char folder[1024];
    DWORD length = GetTempPathA(sizeof folder, folder);
    // A length of zero means failure, and one at or above the buffer size means the path did not
    // fit.
    if (length == 0 || length >= sizeof folder) return;
    char path[1024];
    if (!JoinPath(path, sizeof path, folder, "update.ini", IsSystemLeadByte)) return;
    if (!DownloadFile(mainDialog, config.update, path, downloads)) return;

    UpdateInfo info;
    FillUpdateInfo(info, [&](const char* section, const char* key, char* dest, std::size_t size) {
        GetPrivateProfileStringA(section, key, "", dest, static_cast<DWORD>(size), path);
    });
    switch (DecideUpdate(info, config.version)) {
        case UpdateDecision::nothingOffered:
            return;
        case UpdateDecision::upToDate:
            // Equal versions show the same text as kUpToDate and go no further.
            MessageBoxA(mainDialog, "更新の必要はありません", kVersionCaption, MB_OK);
            return;
        case UpdateDecision::download:
            break;
    }
    if (!JoinPath(path, sizeof path, folder, "update.exe", IsSystemLeadByte)) return;
    if (!DownloadFile(mainDialog, info.file, path, downloads)) return;
    // A failed check shows the same text as kUpdateUnverified and leaves the launcher open.
    if (!StartCheckedProgram(FindUpdateRoads(config, info), path)) {
        MessageBoxA(mainDialog, "更新ﾌｧｲﾙを確認できません", kVersionCaption, MB_OK);
        return;
    }
    // Only a started update closes the main dialog.
    EndDialog(mainDialog, 0);
}
