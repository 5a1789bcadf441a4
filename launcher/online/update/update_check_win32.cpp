#include "online/update/update_check_win32.h"

#include <shellapi.h>

#include <string>

#include "base/debug_line_win32.h"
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

// The road whose proof holds for the program; false when none does.
bool PassesCheck(const UpdateRoads& roads, HANDLE program, const std::wstring& path, Road& road) {
    if (roads.key && HasPublisherSignature(program, roads.publisherSignature)) {
        road = Road::key;
        return true;
    }
    if (roads.signer && IsSignedByOneOf(program, path, roads.signers)) {
        road = Road::signer;
        return true;
    }
    if (roads.channel && HasSha256(program, roads.sha256)) {
        road = Road::channel;
        return true;
    }
    return false;
}

// Starts the program when it passes its check; otherwise deletes it.
bool StartCheckedProgram(const UpdateRoads& roads, const std::wstring& path) {
    // Shared for reading only while it is checked and started: nobody can
    // change or replace it in between.
    HANDLE program = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    Road road = Road::key;
    bool trusted = program != INVALID_HANDLE_VALUE && PassesCheck(roads, program, path, road);
    WriteDebugLineOf932(trusted ? AcceptanceLine(road) : RefusalLine(roads));
    if (trusted) ShellExecuteW(nullptr, L"open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    if (program != INVALID_HANDLE_VALUE) CloseHandle(program);
    if (!trusted) DeleteFileW(path.c_str());
    return trusted;
}

// Reads update.ini at path into info; false (with the publisher's line) when
// it cannot be read or is too large, and then deleted: it is of no use.
bool ReadUpdateInfo(const std::wstring& path, UpdateInfo& info) {
    std::string text;
    ProfileFileRead read = ReadProfileFile(path.c_str(), text);
    if (read != ProfileFileRead::read) {
        WriteDebugLine(L"update refused: " + ProfileFileFailure(L"update.ini", read));
        DeleteFileW(path.c_str());
        return false;
    }
    ProfileText profile(text);
    FillUpdateInfo(info, [&](const char* section, const char* key, char* dest, std::size_t size) {
        profile.Read(section, key, dest, size);
    });
    return true;
}

// The roads open to the program (update_trust.h). A pinned key that reads
// but is no key the check can use refuses every update, as one that does
// not read.
UpdateRoads OpenRoads(const LauncherConfig& config, const UpdateInfo& info) {
    UpdateRoads roads = FindUpdateRoads(config, info);
    static_assert(kMinKeyBits == 2048 && kMaxKeyBits == 4096, "the line names the sizes");
    if (roads.keyPinned && AnyRoadOpen(roads) && !IsPublisherKey(roads.publisherSignature))
        CloseEveryRoad(roads, "updateKey of launcher.ini is no RSA key of 2048 to 4096 bits");
    return roads;
}

}  // namespace

void CheckForUpdate(HWND mainDialog, const LauncherConfig& config, const DownloadSetup& downloads) {
    wchar_t folder[kPathSize];
    DWORD length = GetTempPathW(kPathSize, folder);
    if (length == 0 || length >= kPathSize) return;
    std::wstring path;
    if (!JoinPath(path, kPathSize, folder, L"update.ini")) return;
    // update.ini larger than the profile reader takes is not even fetched.
    TransferRules iniRules;
    iniRules.largest = kMaxProfileFileSize;
    if (!DownloadFile(mainDialog, config.update, path, downloads, iniRules)) return;

    UpdateInfo info;
    if (!ReadUpdateInfo(path, info)) return;
    switch (DecideUpdate(info, config.version)) {
        case UpdateDecision::nothingOffered:
            WriteDebugLineOf932("update: update.ini names no file, nothing to do");
            return;
        case UpdateDecision::upToDate:
            WriteDebugLineOf932(std::string("update: version \"") + info.version +
                                "\" is the launcher's own, nothing to do");
            ShowPlayerMessage(mainDialog, kUpToDate);
            return;
        case UpdateDecision::download:
            break;
    }
    // What launcher.ini pins decides before the program is fetched: when no
    // road can open, it is not fetched at all.
    UpdateRoads roads = OpenRoads(config, info);
    if (!AnyRoadOpen(roads)) {
        WriteDebugLineOf932(RefusalLine(roads));
        ShowPlayerMessage(mainDialog, kUpdateUnverified);
        return;
    }
    WriteDebugLineOf932(std::string("update: version \"") + info.version +
                        "\" offered, the launcher's \"" + config.version + "\": fetching " +
                        info.file);
    if (!JoinPath(path, kPathSize, folder, L"update.exe")) return;
    // The update program resumes where a broken download of it ended; it may
    // come from a plain http address when its proof does not rest on the channel.
    TransferRules rules;
    rules.resume = true;
    rules.httpsToHttpAllowed = TransportIrrelevant(roads);
    if (!DownloadFile(mainDialog, info.file, path, downloads, rules)) return;
    if (!StartCheckedProgram(roads, path)) {
        ShowPlayerMessage(mainDialog, kUpdateUnverified);
        return;
    }
    EndDialog(mainDialog, 0);
}
