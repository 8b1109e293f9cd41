/*
 * Each constructor makes its object the process-wide instance and enters a single-threaded COM
 * apartment, which the destructor leaves only if entering it succeeded. Run and ProcessMessages
 * both take messages through HandleMessage, which first offers each message to IsDialogMessageW
 * when its top-level window is marked for keyboard navigation. After each message they rethrow any
 * error that Guard left in pending_ through KeepFailure. HandleException sends each error to the
 * installed handler or to a message box, and RunProgram catches whatever still escapes the program
 * body.
 */
#include "ui/Application.h"

#include "runtime/CodePages.h"
#include "runtime/OutOfMemory.h"
#include "ui/LastResortReport.h"

#include <new>
#include <objbase.h>
#include <windows.h>

namespace zt::ui {
namespace {

// Set by the newest constructor and cleared only by that object's destructor; Instance
// dereferences it, so an Application must be alive when Instance is called.
Application* g_instance = nullptr;

// Marks a top-level window whose keyboard navigation the loop does.
constexpr const wchar_t* kKeyboardNavigationProperty = L"ZtKeyboardNavigation";

bool IsDialogMessageFor(MSG& msg) {
    if (msg.hwnd == nullptr)
        return false;
    // The mark sits on the top-level window, so a message for any child control is checked against
    // its root, and the root is the window handed to IsDialogMessageW.
    HWND root = GetAncestor(msg.hwnd, GA_ROOT);
    if (root == nullptr || GetPropW(root, kKeyboardNavigationProperty) == nullptr)
        return false;
    return IsDialogMessageW(root, &msg) != FALSE;
}

} // namespace

Application::Application() {
    g_instance = this;
    comInitialised_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
}

Application::~Application() {
    if (comInitialised_)
        CoUninitialize();
    if (g_instance == this)
        g_instance = nullptr;
}

Application& Application::Instance() {
    return *g_instance;
}

void Application::SetKeyboardNavigation(HWND topLevel, bool on) {
    if (on)
        SetPropW(topLevel, kKeyboardNavigationProperty, reinterpret_cast<HANDLE>(1));
    else
        RemovePropW(topLevel, kKeyboardNavigationProperty);
}

void Application::Run() {
    if (mainForm_ == nullptr)
        return;
    mainForm_->Show();
    while (!terminated_) {
        try {
            HandleMessage(true);
            RethrowPending();
        } catch (...) {
            HandleException(this, std::current_exception());
        }
    }
}

void Application::ProcessMessages() {
    while (HandleMessage(false)) {
        RethrowPending();
    }
    RethrowPending();
}

void Application::ShowDrawing() {
    // A wait for no message that returns at once.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, 0);
}

void Application::Terminate() {
    // Posting the quit message only on the first call keeps repeated calls from queueing several
    // quit messages.
    if (!terminated_)
        PostQuitMessage(0);
    terminated_ = true;
}

bool Application::HandleMessage(bool wait) {
    MSG msg;
    if (wait) {
        // GetMessageW returns 0 for WM_QUIT and -1 on failure, and both end the loop.
        if (GetMessageW(&msg, nullptr, 0, 0) <= 0) {
            terminated_ = true;
            return false;
        }
    } else if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        return false;
    } else if (msg.message == WM_QUIT) {
        terminated_ = true;
        // PeekMessageW has removed the quit message from the queue, so it is posted again for the
        // next loop that reads the queue to see.
        PostQuitMessage(static_cast<int>(msg.wParam));
        return false;
    }
    if (!IsDialogMessageFor(msg)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return true;
}

void Application::HandleException(void* sender, std::exception_ptr error) {
    // Releasing any mouse capture first keeps a window from holding the mouse while the error is
    // being reported.
    if (GetCapture() != nullptr)
        ReleaseCapture();
    try {
        std::rethrow_exception(error);
    } catch (const EAbort&) {
        return;
    } catch (const Exception& e) {
        if (onException_)
            onException_(sender, e);
        else
            DefaultReport(e);
    } catch (const std::bad_alloc&) {
        // The single object made at start: handing it on needs no memory.
        if (onException_)
            onException_(sender, OutOfMemoryError());
        else
            DefaultReport(OutOfMemoryError());
    } catch (const std::exception& e) {
        // what() is a narrow string, so it is converted to wide text before being wrapped as a
        // plain Exception.
        const Exception plain(FromAnsi(e.what()));
        if (onException_)
            onException_(sender, plain);
        else
            DefaultReport(plain);
    }
}

// Because this is noexcept, an error raised by the handler itself is stored instead of thrown into
// a native callback, and the loop's next RethrowPending throws it.
void Application::KeepFailure(void* sender, std::exception_ptr error) noexcept {
    try {
        HandleException(sender, error);
    } catch (...) {
        pending_ = std::current_exception();
    }
}

void Application::RethrowPending() {
    if (pending_) {
        std::exception_ptr error = pending_;
        // Clearing before the rethrow keeps the same error from being thrown a second time.
        pending_ = nullptr;
        std::rethrow_exception(error);
    }
}

void Application::DefaultReport(const Exception& error) const {
    std::wstring text = error.Message();
    // For example, "Disk full" becomes "Disk full.", while an empty message is left empty.
    if (!text.empty() && text.back() != L'.')
        text += L'.';
    HWND owner = mainForm_ != nullptr ? mainForm_->WindowIfCreated() : nullptr;
    MessageBoxW(owner, text.c_str(), title_.c_str(), MB_OK | MB_ICONERROR);
}

int RunProgram(const std::function<void()>& body) noexcept {
    // Ready before the body runs: the error that ends it may be that memory has run out.
    LastResortReport report;
    try {
        body();
        return 0;
    } catch (...) {
        report.Show(std::current_exception(), __builtin_return_address(0));
        return 1;
    }
}

} // namespace zt::ui
