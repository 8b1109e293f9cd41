// What the user changes in the main window while a run is under way counts from the alias being
// written on: the tick marks and the override are read afresh for each alias, never copied at the start.
#include "WindowOnWorkstation.h"
#include "tests/support/Bytes.h"
#include "tests/support/ModalCallWatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <windows.h>

namespace zt::app::test {
namespace {

// Runs an action once, when the progress dialog announces the alias named: inside the dialog's
// per-alias call, as the user's clicks are handled there.
class OnAnnouncement {
public:
    OnAnnouncement(std::wstring announcement, std::function<void()> action)
        : hook_(SetWindowsHookExW(WH_CALLWNDPROC, Watch, nullptr, GetCurrentThreadId())) {
        announcement_ = std::move(announcement);
        action_ = std::move(action);
        done_ = false;
    }
    ~OnAnnouncement() {
        UnhookWindowsHookEx(hook_);
        action_ = nullptr;
    }
    OnAnnouncement(const OnAnnouncement&) = delete;
    OnAnnouncement& operator=(const OnAnnouncement&) = delete;

    bool Hooked() const { return hook_ != nullptr; }
    bool Done() const { return done_; }

private:
    static LRESULT CALLBACK Watch(int code, WPARAM wParam, LPARAM lParam) {
        const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && !done_ && call->message == WM_SETTEXT && call->lParam != 0 &&
            announcement_ == reinterpret_cast<const wchar_t*>(call->lParam)) {
            done_ = true;
            action_();
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static inline std::wstring announcement_;
    static inline std::function<void()> action_;
    static inline bool done_ = false;
    HHOOK hook_;
};

TEST(AjustesDuranteLaCorrida, TicksAndOverrideChangedAtAnAliasCountFromThatAliasOn) {
    WindowOnWorkstation station(
        e2e::Alias("NOMINA", "MSSQL", {"SERVER NAME=SRVDATOS", "DATABASE NAME=Nomina"}) +
        e2e::Alias("CONTABLE", "MSSQL", {"SERVER NAME=SRVCONTA", "DATABASE NAME=Conta"}) +
        e2e::Alias("Zentor7", "MSSQL", {"SERVER NAME=SRVDATOS", "DATABASE NAME=GENTE"}));
    TFrmGnImcon& window = station.Window();
    ASSERT_EQ(window.ChkLBAlias.Count(), 3u);
    ASSERT_FALSE(window.ChkNewParam.Checked());
    {
        // While NOMINA is announced: Zentor7 unticked, the override ticked and filled in.
        const OnAnnouncement change(L"Generando Alias: NOMINA", [&window] {
            window.ChkLBAlias.SetChecked(2, false);
            window.ChkNewParam.SetChecked(true);
            window.EdtServidor.SetText(L"SRVNUEVO");
            window.EdtBaseDatos.SetText(L"BDNUEVA");
        });
        ASSERT_TRUE(change.Hooked());
        zt::test::ModalCallWatch watch(GetCurrentThreadId(), std::chrono::seconds(60),
                                       "Importar to show its message box and return");
        window.Importar();
        EXPECT_EQ(watch.Finish(), 1) << "message boxes answered";
        EXPECT_TRUE(change.Done()) << "NOMINA was never announced";
    }
    EXPECT_EQ(zt::test::ReadBytes(L"C:\\zentor\\version\\Conexiones.ini"),
              e2e::CrLf({"[NOMINA]", "DriverID=MSSQL", "Server=SRVNUEVO", "DataBase=BDNUEVA",
                         "User_Name=", "Password=", "", "[CONTABLE]", "DriverID=MSSQL", "Server=SRVNUEVO",
                         "DataBase=BDNUEVA", "User_Name=", "Password=", ""}));
}

} // namespace
} // namespace zt::app::test
