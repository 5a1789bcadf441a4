// The built sound.dll as a game meets it: it loads without run-time DLLs of
// its compiler, its export table holds GetSoundApi alone, none of its classes,
// and right after loading its stream player waits without a device.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sound_api.h"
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

TEST(SoundDll, ExportsGetSoundApiAlone) {
    EXPECT_EQ(std::vector<std::string>{"GetSoundApi"},
              ExportedNames(test::BuildFolder() + "\\sound.dll"));
}

TEST(SoundDll, RightAfterLoadingTheStreamPlayerWaitsWithoutADevice) {
    HMODULE library = LoadLibraryA("sound.dll");
    ASSERT_NE(nullptr, library);
    auto getSoundApi = reinterpret_cast<GetSoundApiFunction>(
        reinterpret_cast<void*>(GetProcAddress(library, "GetSoundApi")));
    ASSERT_NE(nullptr, getSoundApi);
    SoundApi* api = getSoundApi();
    EXPECT_EQ(nullptr, api->reserved24);
    SoundBase* player = api->GetPlayer();
    ASSERT_NE(nullptr, player);
    EXPECT_TRUE(player->streaming);
    EXPECT_TRUE(player->loop);
    EXPECT_EQ(nullptr, api->GetDevice());
    // Without a device nothing loads or plays.
    EXPECT_EQ(1, api->PlayerLoad("Z:\\usr\\share\\sounds\\freedesktop\\stereo\\bell.oga"));
    EXPECT_EQ(1, api->PlayerPlay());
    EXPECT_EQ(0, api->Shutdown());
    FreeLibrary(library);
}
