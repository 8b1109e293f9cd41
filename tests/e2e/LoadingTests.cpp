// What the utility loads, and under which error mode, when an administrator starts it from a folder that
// others can write: a login script's working folder, a share.
#include "MainWindow.h"
#include "Workstation.h"
#include "tests/support/Bytes.h"
#include "tests/support/ScratchFolder.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <windows.h>

namespace zt::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Start-up without an engine reports its failure to the error module. The recording module writes each
// report to ZtError.log beside itself, so the log says which copy was loaded.
TEST(Loading, TheErrorModuleComesFromTheProgramsFolderAndNowhereElse) {
    struct Case {
        const char* name;
        bool besideTheProgram;
        bool inTheWorkingFolder;
    };
    const Case cases[] = {
        {"beside the program: it reports", true, false},
        {"beside the program and in the working folder: the one beside the program reports", true, true},
        {"only in the working folder: nobody reports", false, true},
    };
    const fs::path recording = test::ExecutableFolder() / L"recording" / L"ZtError.dll";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::ScratchFolder program;
        const test::ScratchFolder working;
        const fs::path exe = program.Path() / L"ZtGnImcon.exe";
        fs::copy_file(test::ExecutableFolder() / L"ZtGnImcon.exe", exe);
        if (c.besideTheProgram)
            program.CopyIn(recording);
        if (c.inTheWorkingFolder)
            working.CopyIn(recording);

        RunningApp app(exe, working.Path());
        // The start-up report is made before the window is shown.
        EXPECT_EQ(ReadLog(working.Path() / L"ZtError.log"), "") << "the working folder's module was run";
        if (c.besideTheProgram) {
            const std::string log = ReadLog(program.Path() / L"ZtError.log");
            EXPECT_TRUE(HasText(log.substr(0, log.find('\n')), "kind", "X")) << log;
            EXPECT_NE(log.find("(error $2108)"), std::string::npos) << log;
        } else {
            EXPECT_FALSE(fs::exists(program.Path() / L"ZtError.log"));
        }
        EXPECT_EQ(app.Close(), 0u);
    }
}

// The engine records the error mode it was loaded under (errormode.txt beside itself) and then refuses to
// start. An unattended run has every system box off; loading the engine only adds the one for files that
// cannot be opened.
TEST(Loading, AnUnattendedRunLoadsTheEngineWithNoSystemBoxOn) {
    const Workstation station(Alias("Zentor7", "MSSQL", {}), {.engineFolder = L"catalogue-fakes\\errormode"});
    Process run = Process::Launch(station.Exe().wstring(), station.Folder().wstring(), L"/importar");
    EXPECT_EQ(run.WaitForExit(60s), 3u) << "the engine refuses to start";
    const std::string recorded = ReadLog(station.Folder() / L"errormode.txt");
    ASSERT_EQ(recorded.size(), 4u) << "the engine was not loaded";
    const UINT mode = std::stoul(recorded, nullptr, 16);
    EXPECT_EQ(mode & SEM_FAILCRITICALERRORS, static_cast<UINT>(SEM_FAILCRITICALERRORS)) << recorded;
    EXPECT_EQ(mode & SEM_NOGPFAULTERRORBOX, static_cast<UINT>(SEM_NOGPFAULTERRORBOX)) << recorded;
    EXPECT_EQ(mode & SEM_NOOPENFILEERRORBOX, static_cast<UINT>(SEM_NOOPENFILEERRORBOX)) << recorded;
}

} // namespace
} // namespace zt::e2e
