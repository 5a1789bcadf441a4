// The DirectX probe against the platform's own DxDiag provider (Wine reports
// 9.0c). The road without Direct3D 9 is driven end to end in main_dialog_test.
#include "shell/directx_probe_win32.h"

#include <objbase.h>

#include <gtest/gtest.h>

namespace {

TEST(DirectXProbe, ReadsTheVersionThePlatformReports) {
    DWORD major = 0, minor = 99;
    char letter = 0;
    ASSERT_EQ(S_OK, QueryDirectXVersion(&major, &minor, &letter));
    EXPECT_EQ(9u, major);
    EXPECT_EQ(0u, minor);
    EXPECT_EQ('c', letter);
    EXPECT_TRUE(HasDirect3D9());
    EXPECT_TRUE(IsDirectXReady());
}

TEST(DirectXProbe, AcceptsNullOutPointers) {
    EXPECT_EQ(S_OK, QueryDirectXVersion(nullptr, nullptr, nullptr));
}

TEST(DirectXProbe, LeavesTheThreadsComStateAsItFoundIt) {
    // Not initialised before: still not initialised after, so a different
    // model can be chosen now.
    ASSERT_TRUE(IsDirectXReady());
    HRESULT result = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    EXPECT_EQ(S_OK, result);
    if (SUCCEEDED(result)) CoUninitialize();
    // Initialised before: still initialised after (the probe's own start is balanced).
    ASSERT_EQ(S_OK, CoInitialize(nullptr));
    ASSERT_TRUE(IsDirectXReady());
    EXPECT_EQ(S_FALSE, CoInitialize(nullptr));
    CoUninitialize();
    CoUninitialize();
}

}  // namespace
