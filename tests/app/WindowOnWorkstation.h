#pragma once
// The main window built in the test's process on a prepared workstation, aliases discovered: the
// output folder made, the current folder the workstation's (where the engine is found first) until
// the window goes.
#include "Workstation.h"
#include "app/window/UGnImcon.h"
#include "ui/Application.h"

#include <gtest/gtest.h>

#include <string>
#include <windows.h>

namespace zt::app::test {

class WindowOnWorkstation {
public:
    explicit WindowOnWorkstation(const std::string& catalogue) : station_(catalogue) {
        CreateDirectoryW(L"C:\\zentor", nullptr);
        CreateDirectoryW(L"C:\\zentor\\version", nullptr);
        GetCurrentDirectoryW(MAX_PATH, previous_);
        EXPECT_TRUE(SetCurrentDirectoryW(station_.Folder().c_str()));
        FrmGnImcon = std::make_unique<TFrmGnImcon>();
        FrmGnImcon->CargarAliasBDE();
    }
    ~WindowOnWorkstation() {
        FrmGnImcon.reset();
        SetCurrentDirectoryW(previous_);
    }
    WindowOnWorkstation(const WindowOnWorkstation&) = delete;
    WindowOnWorkstation& operator=(const WindowOnWorkstation&) = delete;

    TFrmGnImcon& Window() { return *FrmGnImcon; }

private:
    const e2e::Workstation station_;
    wchar_t previous_[MAX_PATH] = {};
    ui::Application application_;
};

} // namespace zt::app::test
