// Whether two paths name one file, as the command line asks before it writes a log or a summary.
#include "platform/files/FilePaths.h"
#include "tests/support/Bytes.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <string>
#include <windows.h>

namespace zt {
namespace {

// Every case is checked in both argument orders, so NameTheSameFile has to give the same answer
// either way round.
TEST(NameTheSameFile, EverySpellingOfOneFileAndNoOtherFile) {
    const test::ScratchFolder folder;
    const std::wstring file = folder.File(L"registro de migración.log");
    test::WriteBytes(file, "x");
    test::WriteBytes(folder.File(L"otro.log"), "x");
    const std::wstring link = folder.File(L"enlace.log");
    // A hard link is a second name for the same file, in the same folder.
    ASSERT_TRUE(CreateHardLinkW(link.c_str(), file.c_str(), nullptr)) << GetLastError();
    wchar_t shortName[MAX_PATH] = {};
    // The test needs the volume to produce an 8.3 short name. If it gives none, the asserts stop
    // the test rather than passing vacuously.
    const DWORD shortLength = GetShortPathNameW(file.c_str(), shortName, MAX_PATH);
    ASSERT_GT(shortLength, 0u);
    ASSERT_LT(shortLength, static_cast<DWORD>(MAX_PATH));
    ASSERT_NE(std::wstring(shortName), file) << "no short name to try";

    const std::wstring sub = folder.Sub(L"sub").wstring();
    struct Case {
        const char* name;
        std::wstring other;
        bool same;
    };
    // The first seven entries all reach the existing file, by resolving names or by file identity.
    // The last three are another file, a missing file, and the folder.
    const Case cases[] = {
        {"the path itself", file, true},
        {"another letter case", folder.File(L"REGISTRO DE MIGRACIÓN.LOG"), true},
        {"through . and ..", sub + L"\\..\\.\\registro de migración.log", true},
        {"forward slashes", folder.Path().generic_wstring() + L"/registro de migración.log", true},
        {"trailing dots and blanks, which the system drops", file + L". .", true},
        {"its short name", shortName, true},
        {"a hard link to it", link, true},
        {"another file", folder.File(L"otro.log"), false},
        {"a file that does not exist", folder.File(L"registro de migración.log.bak"), false},
        {"the folder", folder.Path().wstring(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NameTheSameFile(file, c.other), c.same);
        EXPECT_EQ(NameTheSameFile(c.other, file), c.same);
    }
    // Neither exists: the full paths alone decide.
    EXPECT_TRUE(NameTheSameFile(folder.File(L"nuevo.csv"), sub + L"\\..\\NUEVO.CSV"));
    EXPECT_FALSE(NameTheSameFile(folder.File(L"nuevo.csv"), folder.File(L"nuevo.log")));
}

} // namespace
} // namespace zt
