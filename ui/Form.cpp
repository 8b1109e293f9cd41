/*
 * Implements a top-level window that scales its client size by the screen dpi, works out its outer
 * size from its own style flags, and centres itself before it is first shown. Each size or
 * position setter updates the stored bounds, and also moves the native window once a handle
 * exists. Activation saves and restores which child has focus. Closing either hides the form or
 * destroys its window, and destroying the main form also terminates the application.
 */
#include "ui/Form.h"

#include "ui/Application.h"
#include "ui/GdiHandles.h"
#include "ui/WindowClass.h"

namespace zt::ui {
namespace {

// Falls back to 96 when the screen DC reports no vertical dpi, so scaling becomes the identity.
int ScreenDpi() {
    const WindowDc screen(nullptr);
    const int dpi = GetDeviceCaps(screen.Get(), LOGPIXELSY);
    return dpi > 0 ? dpi : 96;
}

} // namespace

Form::Form(const FormStyle& style) : style_(style), scaler_{ScreenDpi()} {
    SetFont(FontSpec{});
}

Form::~Form() {
    DestroyHandle();
}

Control::CreateParams Form::GetCreateParams() const {
    EnsureWindowClass(style_.windowClass, LoadIconW(GetModuleHandleW(nullptr), L"MAINICON"));
    CreateParams params;
    params.className = style_.windowClass.data();
    params.style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    if (style_.minimizeBox)
        params.style |= WS_MINIMIZEBOX;
    if (style_.maximizeBox)
        params.style |= WS_MAXIMIZEBOX;
    params.exStyle = owner_ == nullptr ? WS_EX_APPWINDOW : 0;
    return params;
}

void Form::SetClientSize(int width, int height) {
    // Stores the size already scaled to device pixels: at 144 dpi, 300 x 200 becomes 450 x 300.
    clientSize_ = {Scale()(width), Scale()(height)};
    const CreateParams params = GetCreateParams();
    RECT outer{0, 0, clientSize_.cx, clientSize_.cy};
    // The style flags come from GetCreateParams, so the frame added here matches the one the
    // window is or will be created with.
    AdjustWindowRectEx(&outer, params.style, FALSE, params.exStyle);
    SetBounds({GetBounds().left, GetBounds().top, outer.right - outer.left, outer.bottom - outer.top});
    if (HandleAllocated())
        SetWindowPos(Handle(), nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

SIZE Form::ClientSize() {
    return clientSize_;
}

int Form::OuterHeight() {
    return GetBounds().height;
}

void Form::SetOuterHeight(int height) {
    // The frame is taken from the current bounds, so the client height moves by exactly the outer
    // change: outer 230 with client 200 gives a frame of 30, and SetOuterHeight(260) leaves a
    // client height of 230.
    const int frame = GetBounds().height - clientSize_.cy;
    clientSize_.cy = height - frame;
    const Bounds b = GetBounds();
    SetBounds({b.left, b.top, b.width, height});
    if (HandleAllocated())
        SetWindowPos(Handle(), nullptr, 0, 0, b.width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

RECT Form::AlignRect() {
    return {0, 0, clientSize_.cx, clientSize_.cy};
}

void Form::Centre() {
    const Bounds b = GetBounds();
    // Uses the full primary screen, not the work area; a form larger than the screen gets a
    // negative left or top.
    const int left = (GetSystemMetrics(SM_CXSCREEN) - b.width) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - b.height) / 2;
    SetBounds({left, top, b.width, b.height});
    SetWindowPos(Handle(), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    centred_ = true;
}

void Form::Show() {
    HWND hwnd = Handle();
    // Centres only on the first showing; later shows keep wherever the form was.
    if (!centred_)
        Centre();
    SetVisible(true);
    ShowWindow(hwnd, SW_SHOW);
    SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(hwnd);
}

void Form::Hide() {
    SetVisible(false);
    if (HandleAllocated())
        ShowWindow(Handle(), SW_HIDE);
}

void Form::Close() {
    if (HandleAllocated())
        SendMessageW(Handle(), WM_CLOSE, 0, 0);
}

HWND Form::WindowIfCreated() {
    return HandleAllocated() ? Handle() : nullptr;
}

void Form::HandleCreated() {
    Control::HandleCreated();
    Application::SetKeyboardNavigation(Handle(), true);
}

bool Form::Showing() const {
    return Visible() && HandleAllocated();
}

void Form::DoCreate() {
    // Not a native callback: what the error handler raises here leaves the creation.
    try {
        if (OnCreate)
            OnCreate(*this);
    } catch (...) {
        Application::Instance().HandleException(this, std::current_exception());
    }
}

void Form::FocusFirstControl() {
    // With no starting control this returns the first tab stop; if there is none, focus is left
    // where it is.
    if (HWND first = GetNextDlgTabItem(Handle(), nullptr, FALSE))
        ::SetFocus(first);
}

LRESULT Form::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:
        if (style_.hideOnClose) {
            Hide();
        } else {
            // Taken before the handle is destroyed; only the main form terminates the application,
            // and other forms just lose their window.
            const bool isMain = Application::Instance().MainForm() == this;
            DestroyHandle();
            if (isMain)
                Application::Instance().Terminate();
        }
        // WM_CLOSE is not passed on, so the only destruction is the one chosen above.
        return 0;
    case WM_DESTROY:
        // Turns off the keyboard navigation that HandleCreated turned on, while the handle is
        // still valid.
        Application::SetKeyboardNavigation(Handle(), false);
        return Control::WndProc(message, wParam, lParam);
    case WM_ACTIVATE:
        // On deactivation the focused child is saved. On activation it gets focus back only if it
        // still exists, is enabled and is visible; otherwise the first tab stop gets focus.
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus != nullptr && IsChild(Handle(), focus))
                lastFocus_ = focus;
        } else if (lastFocus_ != nullptr && IsWindow(lastFocus_) && IsWindowEnabled(lastFocus_) &&
                   IsWindowVisible(lastFocus_)) {
            ::SetFocus(lastFocus_);
        } else {
            FocusFirstControl();
        }
        return 0;
    default:
        return Control::WndProc(message, wParam, lParam);
    }
}

} // namespace zt::ui
