#include <windows.h>

#include <gtest/gtest.h>

#include "report_route.h"

TEST(SoundDll, LoadsWithoutOtherRunTimesAndExportsTheReportRoute) {
    HMODULE library = LoadLibraryA("sound.dll");
    ASSERT_NE(nullptr, library);
    auto setCallback = reinterpret_cast<ReportCallback(SOUND_CALL*)(ReportCallback)>(
        reinterpret_cast<void*>(GetProcAddress(library, "SetReportCallback")));
    ASSERT_NE(nullptr, setCallback);
    EXPECT_EQ(nullptr, setCallback(nullptr));
    FreeLibrary(library);
}
