// Without a route of the game's own, a failed call is shown to the player in
// a message box that blocks until it is closed. Its code page 932 text reads
// as written on a system of any code page: ctest runs this program on the
// system of each code page of its table, named in EXPECTED_CODE_PAGE.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/failure_report.h"
#include "core/result_codes.h"
#include "core/result_text.h"
#include "ui_driver.h"

namespace {

struct ReportCall {
    int32_t code;
    int32_t returned;
};

// Without a route of the game's.
FailureReports reports;

DWORD WINAPI ReportOnThread(void* parameter) {
    ReportCall* call = static_cast<ReportCall*>(parameter);
    call->returned =
        reports.ReportFailure(call->code, {"sound_buffer.cpp", 612, ReportKind::kMessageBox});
    return 0;
}

HICON BoxIcon(HWND box) {
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if ((GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
            return reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0));
        }
    }
    return nullptr;
}

}  // namespace

TEST(ReportBox, AFailureIsShownInAMessageBoxUntilThePlayerClosesIt) {
    const char* codePage = std::getenv("EXPECTED_CODE_PAGE");
    ASSERT_NE(codePage, nullptr) << "run through ctest, which names the code page";
    ASSERT_EQ(GetACP(), static_cast<UINT>(std::atoi(codePage)));
    ReportCall call = {result_code::kBufferLost, 0};
    HANDLE thread = CreateThread(nullptr, 0, ReportOnThread, &call, 0, nullptr);
    ASSERT_NE(nullptr, thread);

    ui::MessageBoxInfo box;
    ASSERT_TRUE(ui::WaitForMessageBox(GetCurrentProcessId(), 10000, &box));
    EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(thread, 200));  // the report waits for the player
    EXPECT_EQ("サウンドエラー", box.caption);
    char expected[512];
    ResultText(result_code::kBufferLost, expected, sizeof expected);
    EXPECT_EQ(0u, box.text.find(expected));
    EXPECT_NE(std::string::npos, box.text.find("sound_buffer.cpp (612 行目)"));
    EXPECT_EQ(std::vector<int>{IDOK}, box.buttons);
    ASSERT_NE(nullptr, BoxIcon(box.window));
    EXPECT_EQ(LoadIconA(nullptr, IDI_EXCLAMATION), BoxIcon(box.window));

    ASSERT_TRUE(ui::AnswerMessageBox(box, IDOK));
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, 10000));
    CloseHandle(thread);
    EXPECT_EQ(result_code::kBufferLost, call.returned);
}
