#include "online/update/update_check_win32.h"

#include <shellapi.h>

#include <string>

#include "base/path_join.h"
#include "base/player_message_win32.h"
#include "base/profile_file_win32.h"
#include "base/profile_reader.h"
#include "online/update/update_decision.h"
#include "online/update/update_trust.h"
#include "online/update/update_trust_win32.h"

namespace {

// The temporary folder and the local files are built in fields of this many bytes.
constexpr std::size_t kPathSize = 1024;

// True when the proof of one road open to the program holds.
bool PassesCheck(const UpdateRoads& roads, HANDLE program, const std::wstring& path) {
    return (roads.key && HasPublisherSignature(program, roads.publisherSignature)) ||
           (roads.signer && IsSignedByOneOf(program, path, roads.signers)) ||
           (roads.channel && HasSha256(program, roads.sha256));
}

// Starts the program when it passes its check; otherwise deletes it.
bool StartCheckedProgram(const UpdateRoads& roads, const std::wstring& path) {
    // Shared for reading only while it is checked and started: nobody can
    // change or replace it in between.
    HANDLE program = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    bool trusted = program != INVALID_HANDLE_VALUE && PassesCheck(roads, program, path);
    if (trusted) ShellExecuteW(nullptr, L"open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    if (program != INVALID_HANDLE_VALUE) CloseHandle(program);
    if (!trusted) DeleteFileW(path.c_str());
    return trusted;
}

}  // namespace

void CheckForUpdate(HWND mainDialog, const LauncherConfig& config, const DownloadSetup& downloads) {
    wchar_t folder[kPathSize];
    DWORD length = GetTempPathW(kPathSize, folder);
    if (length == 0 || length >= kPathSize) return;
    std::wstring path;
    if (!JoinPath(path, kPathSize, folder, L"update.ini")) return;
    if (!DownloadFile(mainDialog, config.update, path, downloads)) return;

    // update.ini is code page 932 text, as launcher.ini is.
    std::string text;
    ReadProfileFile(path.c_str(), text);
    ProfileText profile(text);
    UpdateInfo info;
    FillUpdateInfo(info, [&](const char* section, const char* key, char* dest, std::size_t size) {
        profile.Read(section, key, dest, size);
    });
    switch (DecideUpdate(info, config.version)) {
        case UpdateDecision::nothingOffered:
            return;
        case UpdateDecision::upToDate:
            ShowPlayerMessage(mainDialog, kUpToDate);
            return;
        case UpdateDecision::download:
            break;
    }
    if (!JoinPath(path, kPathSize, folder, L"update.exe")) return;
    // The update program resumes where a broken download of it ended.
    TransferRules rules;
    rules.resume = true;
    if (!DownloadFile(mainDialog, info.file, path, downloads, rules)) return;
    if (!StartCheckedProgram(FindUpdateRoads(config, info), path)) {
        ShowPlayerMessage(mainDialog, kUpdateUnverified);
        return;
    }
    EndDialog(mainDialog, 0);
}
