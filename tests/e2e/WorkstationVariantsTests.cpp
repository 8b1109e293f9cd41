// Workstations unlike the one the other tests prepare: one without the error module, and one whose
// engine answers only a name spelt exactly as its catalogue spells it.
#include "Input.h"
#include "MainWindow.h"
#include "Workstation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>
#include <windows.h>

namespace zt::e2e {
namespace {

// The visible top-level windows of the process.
std::vector<HWND> VisibleTopWindows(DWORD processId) {
    std::vector<HWND> visible;
    for (HWND hwnd : TopWindows(processId))
        if (IsWindowVisible(hwnd))
            visible.push_back(hwnd);
    return visible;
}

std::vector<std::wstring> Listed(HWND top) {
    std::vector<std::wstring> names;
    for (const ListItem& item : ListBoxItems(AliasList(top)))
        names.push_back(item.text);
    return names;
}

TEST(WorkstationVariants, WithoutTheErrorModuleNoErrorShowsAWindow) {
    EmptyOutputFolder();
    // No Zentor7: discovery fails at start-up; then a run with nothing ticked is refused.
    Workstation station(Alias("NOMINA", "MSSQL", {"SERVER NAME=SRV"}));
    ASSERT_TRUE(std::filesystem::remove(station.Folder() / L"ZtError.dll"));
    // A window shown for the start-up error would hold the main window back until it was dismissed.
    RunningApp app(station.Exe(), station.Folder());
    const DWORD process = app.GetProcess().Id();
    EXPECT_TRUE(Listed(app.Window()).empty()) << "discovery failed at start-up";
    EXPECT_EQ(VisibleTopWindows(process), std::vector<HWND>{app.Window()}) << "after the start-up error";

    ClickButton(FindDescendant(app.Window(), L"Button", L"&Importar"));
    // Answered once the click has been handled, a message box of the refusal included.
    DWORD_PTR ignored = 0;
    ASSERT_NE(SendMessageTimeoutW(app.Window(), WM_NULL, 0, 0, SMTO_NORMAL, 30'000, &ignored), 0);
    EXPECT_TRUE(MessageBoxes(process).empty());
    EXPECT_EQ(VisibleTopWindows(process), std::vector<HWND>{app.Window()}) << "after the refused run";
    EXPECT_FALSE(std::filesystem::exists(kOutputFile));
    EXPECT_EQ(app.Close(), 0u);
}

TEST(WorkstationVariants, Zentor7IsAskedForWithExactlyThatSpelling) {
    EmptyOutputFolder();
    Workstation station(Alias("NOMINA", "MSSQL", {"SERVER NAME=SRVDATOS", "DATABASE NAME=Nomina"}) +
                            Alias("Zentor7", "MSSQL", {"SERVER NAME=SRVDATOS", "DATABASE NAME=GENTE"}),
                        {.engineFolder = L"engine-exact-names"});
    RunningApp app(station.Exe(), station.Folder());
    EXPECT_EQ(Listed(app.Window()), (std::vector<std::wstring>{L"NOMINA", L"Zentor7"}));
    EXPECT_TRUE(station.Reports().empty()) << station.Reports().front();
    EXPECT_EQ(app.Close(), 0u);
}

} // namespace
} // namespace zt::e2e
