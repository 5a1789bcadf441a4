// The built sound.dll as a game meets it: it loads without run-time DLLs of
// its compiler, and its export table holds only the library's entry points,
// none of its classes.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/report_route.h"
#include "test_support.h"

namespace {

// The names in the export table of the DLL image at path, read from the
// file's own headers.
std::vector<std::string> ExportedNames(const std::string& path) {
    const std::string image = test::ReadFileBytes(path);
    std::vector<std::string> names;
    auto at = [&](size_t offset) { return image.data() + offset; };
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(at(0));
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(at(dos->e_lfanew));
    const IMAGE_DATA_DIRECTORY& directory =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    if (directory.Size == 0) return names;
    // Converts an address in the loaded image to an offset in the file.
    const auto* sections = IMAGE_FIRST_SECTION(nt);
    auto fileOffset = [&](DWORD address) -> size_t {
        for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i) {
            const IMAGE_SECTION_HEADER& s = sections[i];
            if (address >= s.VirtualAddress && address < s.VirtualAddress + s.SizeOfRawData) {
                return address - s.VirtualAddress + s.PointerToRawData;
            }
        }
        return 0;
    };
    const auto* exports =
        reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(at(fileOffset(directory.VirtualAddress)));
    const auto* nameAddresses =
        reinterpret_cast<const DWORD*>(at(fileOffset(exports->AddressOfNames)));
    for (DWORD i = 0; i < exports->NumberOfNames; ++i) {
        names.push_back(at(fileOffset(nameAddresses[i])));
    }
    return names;
}

}  // namespace

TEST(SoundDll, ExportsOnlyTheLibrarysEntryPoints) {
    EXPECT_EQ(std::vector<std::string>{"SetReportCallback"},
              ExportedNames(test::BuildFolder() + "\\sound.dll"));
}

TEST(SoundDll, LoadsWithoutOtherRunTimesAndRoutesReports) {
    HMODULE library = LoadLibraryA("sound.dll");
    ASSERT_NE(nullptr, library);
    auto setCallback = reinterpret_cast<SetReportCallbackFunction>(
        reinterpret_cast<void*>(GetProcAddress(library, "SetReportCallback")));
    ASSERT_NE(nullptr, setCallback);
    EXPECT_EQ(nullptr, setCallback(nullptr));
    FreeLibrary(library);
}
