// The real ZtError.dll, in process: its modal report window, watched and closed from a timer that
// fires inside the module's own loop.
#include "ModuleFolder.h"
#include "tests/support/ModalCallWatch.h"
#include "tests/support/WaitScale.h"
#include "zterror/ReportWindow.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>

namespace zt::testing {
namespace {

// How the watcher dismisses a report it has seen: a click on the OK button, a WM_CLOSE to the
// report window, or a quit request posted on the thread.
enum class CloseBy { OkButton, CloseMessage, Quit };

// The timer id that WatcherProc matches against WM_TIMER's wParam; the tick is how often the
// report is looked for.
constexpr UINT_PTR kWatchTimer = 1;
constexpr int kWatchTickMs = 50;
// After this many looks the watcher closes the report itself, and the test fails: 10 s, scaled.
int WatchTickLimit() {
    // The count of Scaled's result is divided by the tick length, so it has to be in milliseconds.
    // At a scale of one that gives 10000 / 50 = 200 looks.
    return static_cast<int>(test::Scaled(std::chrono::seconds(10)).count() / kWatchTickMs);
}

// State shared between ReportWatched and the timer callback through the watcher window's user
// data. It is filled once, at the first tick that finds a visible report.
struct Watch {
    CloseBy closeBy = CloseBy::OkButton;
    HWND owner = nullptr;
    int ticks = 0;
    bool seen = false;
    bool timedOut = false;
    // Starts true, so the test's check that the owner was disabled can pass only if a shown report
    // was actually seen.
    bool ownerEnabledWhileShown = true;
    HWND reportOwner = nullptr;
    std::wstring caption{};
    std::vector<std::wstring> texts{};
};

// The buffer is one longer than the reported length to hold the terminator. It is then cut to the
// count GetWindowTextW actually copied, so no trailing null remains.
std::wstring TextOf(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// EnumChildWindows callback: LPARAM carries the vector, and returning TRUE keeps the walk going
// over every child.
BOOL CALLBACK CollectText(HWND child, LPARAM texts) {
    reinterpret_cast<std::vector<std::wstring>*>(texts)->push_back(TextOf(child));
    return TRUE;
}

// Everything is posted rather than sent, so the module's own loop handles it after the timer
// callback has returned.
void Close(HWND report, CloseBy how) {
    switch (how) {
    case CloseBy::OkButton:
        PostMessageW(GetDlgItem(report, IDOK), BM_CLICK, 0, 0);
        break;
    case CloseBy::CloseMessage:
        PostMessageW(report, WM_CLOSE, 0, 0);
        break;
    case CloseBy::Quit:
        // The exit code 7 is what the quit test later expects to find in the WM_QUIT left for the
        // caller's loop.
        PostQuitMessage(7);
        break;
    }
}

// The tick is counted before anything else, so the watch ends at the limit even when no report
// ever appears. On timeout any report still up is closed and the failure is recorded.
void Observe(Watch& watch) {
    const HWND report = FindWindowW(errordisplay::kReportWindowClass, nullptr);
    if (++watch.ticks > WatchTickLimit()) {
        watch.timedOut = true;
        if (report != nullptr)
            PostMessageW(report, WM_CLOSE, 0, 0);
        return;
    }
    // Only the first visible report is recorded; ticks while it is closing do nothing.
    if (watch.seen || report == nullptr || !IsWindowVisible(report))
        return;
    watch.seen = true;
    watch.ownerEnabledWhileShown = IsWindowEnabled(watch.owner) != FALSE;
    watch.reportOwner = GetWindow(report, GW_OWNER);
    watch.caption = TextOf(report);
    EnumChildWindows(report, &CollectText, reinterpret_cast<LPARAM>(&watch.texts));
    Close(report, watch.closeBy);
}

// The Watch pointer comes from GWLP_USERDATA, which ReportWatched sets only while its timer runs.
LRESULT CALLBACK WatcherProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == kWatchTimer) {
        Observe(*reinterpret_cast<Watch*>(GetWindowLongPtrW(window, GWLP_USERDATA)));
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

class ReportWindow : public ModuleFolderTest {
protected:
    void SetUp() override {
        ModuleFolderTest::SetUp();
        WNDCLASSEXW watcherClass{};
        watcherClass.cbSize = sizeof watcherClass;
        watcherClass.lpfnWndProc = &WatcherProc;
        watcherClass.hInstance = GetModuleHandleW(nullptr);
        watcherClass.lpszClassName = L"ZtReportWatcher";
        ASSERT_NE(RegisterClassExW(&watcherClass), 0);
        // A message-only window is never shown, but its WM_TIMER is still dispatched by whatever
        // loop runs on this thread, including the module's modal loop.
        watcher_ = CreateWindowExW(0, watcherClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                   watcherClass.hInstance, nullptr);
        ASSERT_NE(watcher_, nullptr);
        ShowWindow(owner_, SW_SHOWNORMAL);
        // The empty relative path installs the build found in the bin folder itself.
        Install(kDisplayModule);
    }
    void TearDown() override {
        if (watcher_ != nullptr)
            DestroyWindow(watcher_);
        // Unregistering lets the next test's SetUp register the class again; a duplicate
        // registration would fail its ASSERT.
        UnregisterClassW(L"ZtReportWatcher", GetModuleHandleW(nullptr));
        ModuleFolderTest::TearDown();
    }

    // Reports the error while the watcher looks at the report and closes it.
    Watch ReportWatched(const Exception& error, CloseBy closeBy) {
        // The Watch lives on this frame, so its address in user data is valid only until it is
        // cleared below.
        Watch watch{.closeBy = closeBy, .owner = owner_};
        SetWindowLongPtrW(watcher_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&watch));
        // The timer must be running before Report, because Report does not return until the report
        // has closed.
        SetTimer(watcher_, kWatchTimer, kWatchTickMs, nullptr);
        {
            // A module that ignores the close would keep the report up for ever: the watch bounds it.
            test::ModalCallWatch bounded(GetCurrentThreadId(), std::chrono::seconds(30),
                                         "the report window to close when the watcher closes it");
            Report(error);
            bounded.Finish();
        }
        // The timer stops and the pointer is cleared before the Watch goes out of scope, so no
        // later WM_TIMER can reach it.
        KillTimer(watcher_, kWatchTimer);
        SetWindowLongPtrW(watcher_, GWLP_USERDATA, 0);
        return watch;
    }

    HWND watcher_ = nullptr;
};

bool Contains(const std::vector<std::wstring>& texts, const std::wstring& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST_F(ReportWindow, ShowsTheReportModallyOverItsOwnerUntilClosed) {
    struct Case {
        std::function<std::unique_ptr<Exception>()> make;
        CloseBy closeBy;
        std::wstring heading;
        std::wstring classLine;
        std::wstring details;
    };
    const Case cases[] = {
        {[] { return std::make_unique<EConvertError>(L"'12x' is not a valid integer value"); },
         CloseBy::OkButton, L"Error de conversión", L"Clase: EConvertError", L""},
        {[] { return std::make_unique<EOutOfResources>(L"Not enough storage"); }, CloseBy::CloseMessage,
         L"Recursos del sistema agotados", L"Clase: EOutOfResources", L""},
        {[] { return std::make_unique<EOSError>(ERROR_ACCESS_DENIED); }, CloseBy::OkButton, L"Error",
         L"Clase: EOSError", L"Código del sistema: 5"},
    };
    // One after the other: each load of the module must find its window class gone with the last.
    int report = 0;
    // The cases run in sequence on one fixture. The caption's number rises by one per report: 1
    // for the first case, 3 for the third.
    for (const Case& c : cases) {
        SCOPED_TRACE(report);
        const std::unique_ptr<Exception> error = c.make();
        const Watch watch = ReportWatched(*error, c.closeBy);
        ASSERT_TRUE(watch.seen) << "the module returned without showing its report";
        EXPECT_FALSE(watch.timedOut) << "the report did not close when asked to";
        EXPECT_EQ(watch.reportOwner, owner_);
        EXPECT_FALSE(watch.ownerEnabledWhileShown);
        EXPECT_EQ(watch.caption, L"Importar Conexiones BDE a Alvenor " + std::to_wstring(++report));
        EXPECT_TRUE(Contains(watch.texts, c.heading));
        EXPECT_TRUE(Contains(watch.texts, c.classLine));
        EXPECT_TRUE(Contains(watch.texts, error->Message()));
        if (!c.details.empty()) {
            EXPECT_TRUE(Contains(watch.texts, c.details));
        }
        EXPECT_TRUE(Contains(watch.texts, L"Aceptar"));

        // After Report returns, the owner is enabled again, no report window is left, and the
        // module has been unloaded.
        EXPECT_TRUE(IsWindowEnabled(owner_));
        EXPECT_EQ(FindWindowW(errordisplay::kReportWindowClass, nullptr), nullptr);
        EXPECT_FALSE(ModuleLoaded());
    }
}

TEST_F(ReportWindow, QuitDuringTheReportClosesItAndReachesTheCallersLoop) {
    // The quit is posted inside the module's loop. That loop must close the report and still leave
    // WM_QUIT, with its code 7, queued for this thread.
    const Watch watch = ReportWatched(Exception(L"Alias Zentor7 no encontrado."), CloseBy::Quit);
    ASSERT_TRUE(watch.seen);
    EXPECT_FALSE(watch.timedOut);
    EXPECT_TRUE(IsWindowEnabled(owner_));
    EXPECT_FALSE(ModuleLoaded());
    MSG message;
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the quit request was lost";
    EXPECT_EQ(message.wParam, 7u);
}

} // namespace
} // namespace zt::testing
