// The application manifest inside the built launcher.exe, read back the way
// Windows reads it when it starts the program: as an activation context,
// whose settings, supported systems, run level and common controls the
// system's own calls report.
// The declarations of those calls are those of Windows Vista and later.
#undef _WIN32_WINNT
#define _WIN32_WINNT 0x0600
#include <windows.h>
#include <objbase.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

class LauncherManifest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::wstring path = test::Wide(test::BuildFolder() + "\\launcher.exe");
        ACTCTXW request{};
        request.cbSize = sizeof request;
        request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
        request.lpSource = path.c_str();
        request.lpResourceName = MAKEINTRESOURCEW(1);
        context_ = CreateActCtxW(&request);
        ASSERT_NE(context_, INVALID_HANDLE_VALUE) << "no manifest in launcher.exe";
    }
    void TearDown() override {
        if (context_ != INVALID_HANDLE_VALUE) ReleaseActCtx(context_);
    }
    // A setting of windowsSettings in the namespace of its year; empty when missing.
    std::wstring Setting(const wchar_t* space, const wchar_t* name) {
        wchar_t value[256] = L"";
        SIZE_T written = 0;
        if (!QueryActCtxSettingsW(0, context_, space, name, value, 256, &written)) return L"";
        return value;
    }
    std::vector<BYTE> Query(ULONG infoClass) {
        SIZE_T size = 0;
        QueryActCtxW(0, context_, nullptr, infoClass, nullptr, 0, &size);
        std::vector<BYTE> bytes(size);
        if (size == 0 || !QueryActCtxW(0, context_, nullptr, infoClass, bytes.data(), size, &size))
            return {};
        return bytes;
    }
    HANDLE context_ = INVALID_HANDLE_VALUE;
};

TEST_F(LauncherManifest, AwareOfEachMonitorsDpiWhereTheSystemIsElseOfTheSystems) {
    EXPECT_EQ(Setting(L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", L"dpiAwareness"),
              L"PerMonitorV2, System");
    EXPECT_EQ(Setting(L"http://schemas.microsoft.com/SMI/2005/WindowsSettings", L"dpiAware"),
              L"true");
}

TEST_F(LauncherManifest, SupportsVistaThroughWindows10And11) {
    std::vector<BYTE> bytes = Query(CompatibilityInformationInActivationContext);
    // The answer as Windows 10 (from 1903 on) and Wine give it: a count, then
    // from offset 8 one element of 32 bytes per system, its GUID first (then
    // its kind and the highest version tested).
    constexpr std::size_t kFirst = 8, kElement = 32;
    ASSERT_GE(bytes.size(), sizeof(DWORD));
    DWORD count;
    std::memcpy(&count, bytes.data(), sizeof count);
    ASSERT_EQ(count, 5u);
    ASSERT_EQ(bytes.size(), kFirst + count * kElement);
    std::vector<std::wstring> systems;
    for (DWORD i = 0; i < count; ++i) {
        GUID id;
        std::memcpy(&id, bytes.data() + kFirst + i * kElement, sizeof id);
        wchar_t text[64];
        ASSERT_GT(StringFromGUID2(id, text, 64), 0);
        systems.push_back(text);
    }
    EXPECT_EQ(systems, (std::vector<std::wstring>{
                           L"{8E0F7A12-BFB3-4FE8-B9A5-48FD50A15A9A}",  // Windows 10 and 11
                           L"{1F676C76-80E1-4239-95BB-83D0F6D0DA78}",  // Windows 8.1
                           L"{4A2F28E3-53B9-4441-BA9C-D69D4A4A6E38}",  // Windows 8
                           L"{35138B9A-5D96-4FBD-8E2D-A2440225F93A}",  // Windows 7
                           L"{E2011457-1546-43C5-A5FE-008DEEE3D3F0}",  // Windows Vista
                       }));
}

// No requested execution level: the system's file virtualization keeps the
// install folder writable for the launcher under Program Files.
TEST_F(LauncherManifest, RequestsNoExecutionLevel) {
    std::vector<BYTE> bytes = Query(RunlevelInformationInActivationContext);
    ASSERT_GE(bytes.size(), sizeof(ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION));
    ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION level;
    std::memcpy(&level, bytes.data(), sizeof level);
    EXPECT_EQ(level.RunLevel, ACTCTX_RUN_LEVEL_UNSPECIFIED);
    EXPECT_EQ(level.UiAccess, 0u);
}

// The system resolves the launcher's dependency to its common controls of
// version 6, which draw themed buttons, check boxes and progress bars.
TEST_F(LauncherManifest, DependsOnCommonControls6) {
    std::vector<BYTE> bytes = Query(ActivationContextDetailedInformation);
    ASSERT_GE(bytes.size(), sizeof(ACTIVATION_CONTEXT_DETAILED_INFORMATION));
    ACTIVATION_CONTEXT_DETAILED_INFORMATION context;
    std::memcpy(&context, bytes.data(), sizeof context);
    std::vector<std::wstring> identities;
    for (DWORD index = 1; index <= context.ulAssemblyCount; ++index) {
        SIZE_T size = 0;
        QueryActCtxW(0, context_, &index, AssemblyDetailedInformationInActivationContext, nullptr,
                     0, &size);
        std::vector<BYTE> info(size);
        ASSERT_TRUE(QueryActCtxW(0, context_, &index,
                                 AssemblyDetailedInformationInActivationContext, info.data(), size,
                                 &size));
        const auto* assembly =
            reinterpret_cast<const ACTIVATION_CONTEXT_ASSEMBLY_DETAILED_INFORMATION*>(info.data());
        identities.push_back(assembly->lpAssemblyEncodedAssemblyIdentity);
    }
    // The launcher itself, then what it depends on, as the system found it.
    ASSERT_EQ(identities.size(), 2u);
    EXPECT_EQ(identities[0].rfind(L"TevraLaunchar,", 0), 0u) << test::Utf8(identities[0]);
    EXPECT_EQ(identities[1].rfind(L"Microsoft.Windows.Common-Controls,", 0), 0u)
        << test::Utf8(identities[1]);
    EXPECT_NE(identities[1].find(L"version=\"6."), std::wstring::npos) << test::Utf8(identities[1]);
}

}  // namespace
