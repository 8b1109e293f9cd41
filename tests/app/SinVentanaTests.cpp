// The run with arguments in the test's own process, where a hook on its thread sees every window it
// creates, even one created and destroyed at once: a look from another process would miss that one.
#include "Workstation.h"
#include "app/commandline/ImportacionDesatendida.h"
#include "tests/support/Bytes.h"
#include "tests/support/ModalCallWatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>
#include <windows.h>

namespace zt::app::test {
namespace {

// Counts the windows created on this thread while it lives.
class WindowsCreated {
public:
    WindowsCreated() : hook_(SetWindowsHookExW(WH_CBT, Watch, nullptr, GetCurrentThreadId())) {
        created_ = 0;
    }
    ~WindowsCreated() { UnhookWindowsHookEx(hook_); }
    WindowsCreated(const WindowsCreated&) = delete;
    WindowsCreated& operator=(const WindowsCreated&) = delete;

    bool Hooked() const { return hook_ != nullptr; }
    int Count() const { return created_; }

private:
    static LRESULT CALLBACK Watch(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HCBT_CREATEWND)
            ++created_;
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static inline int created_ = 0;
    HHOOK hook_;
};

TEST(SinVentana, ARunWithArgumentsCreatesNoWindowWhateverItsOutcome) {
    struct Case {
        const char* name;
        std::vector<std::wstring> arguments;
        bool oldFileReadOnly;
        int exitCode;
        bool windows; // /? shows its usage in a message box: the hook is seen to count
    };
    const Case cases[] = {
        {"an import", {L"/importar"}, false, 0, false},
        {"a dry run", {L"/comprobar"}, false, 0, false},
        {"a refusal by the checks", {L"/importar", L"/servidor=S"}, false, 4, false},
        {"a file that cannot be replaced", {L"/importar"}, true, 5, false},
        {"a bad command line", {L"/importar", L"/rapido"}, false, 2, false},
        {"the usage asked for", {L"/?"}, false, 2, true},
    };
    e2e::EmptyOutputFolder();
    const e2e::Workstation station(e2e::Alias("NOMINA", "MSSQL", {"SERVER NAME=S1", "DATABASE NAME=D1"}) +
                                   e2e::Alias("Zentor7", "MSSQL", {"SERVER NAME=S", "DATABASE NAME=D"}));
    // The engine is found in the current folder, where the workstation has it.
    wchar_t previous[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, previous);
    ASSERT_TRUE(SetCurrentDirectoryW(station.Folder().c_str()));
    const std::wstring log = L"/registro=" + (station.Folder() / L"run.log").wstring();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        e2e::EmptyOutputFolder();
        if (c.oldFileReadOnly) {
            zt::test::WriteBytes(e2e::kOutputFile, "[VIEJO]\r\n");
            ASSERT_TRUE(SetFileAttributesW(e2e::kOutputFile.c_str(), FILE_ATTRIBUTE_READONLY));
        }
        std::vector<std::wstring> arguments = c.arguments;
        if (!c.windows)
            arguments.push_back(log);
        const WindowsCreated created;
        ASSERT_TRUE(created.Hooked());
        zt::test::ModalCallWatch watch(GetCurrentThreadId(), std::chrono::seconds(60),
                                       "the run with arguments to return");
        EXPECT_EQ(EjecutarConArgumentos(arguments), c.exitCode);
        const int boxes = watch.Finish();
        if (c.windows) {
            EXPECT_EQ(boxes, 1);
            EXPECT_GE(created.Count(), 1);
        } else {
            EXPECT_EQ(boxes, 0);
            EXPECT_EQ(created.Count(), 0) << "windows created by a run without any window";
        }
        SetFileAttributesW(e2e::kOutputFile.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    e2e::EmptyOutputFolder();
    SetCurrentDirectoryW(previous);
}

} // namespace
} // namespace zt::app::test
