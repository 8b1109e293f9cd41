/*
 * Builds and runs a modal error report window. ShowReportModal registers a window class for the
 * length of the call, fetches the system message font in normal and bold, and disables the owner.
 * CreateReportWindow then measures each text block at the screen DPI, sizes and centres the
 * window, and adds an icon, one static per non-empty block and an OK button. ReportWindowProc
 * reaches the shared ReportState through the window's user data and sets closed, which ends the
 * message loop in ShowReportModal. Teardown re-enables the owner before destroying the window and
 * reposts any WM_QUIT last.
 */
#include "zterror/ReportWindow.h"

#include "zterror/ModuleSupport.h"

#include <algorithm>
#include <memory>
#include <type_traits>

namespace zt::errordisplay {
namespace {

// Shared by the loop and the window procedure: the procedure only sets closed, and the loop only
// reads it.
struct ReportState {
    bool closed = false;
};

LRESULT CALLBACK ReportWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        // Storing &state here lets later messages find it; any message handled before this sees a
        // null state, hence the checks below.
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* state = reinterpret_cast<ReportState*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    case WM_COMMAND:
        // IDOK comes from the button or Enter, and IDCANCEL from Escape, both through
        // IsDialogMessageW; the window is only marked closed here and is destroyed later by the
        // loop's teardown.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            if (state != nullptr)
                state->closed = true;
            return 0;
        }
        break;
    case WM_CLOSE:
        if (state != nullptr)
            state->closed = true;
        return 0;    // the modal loop ends and destroys the window in order
    case WM_DESTROY: // e.g. together with its owner
        if (state != nullptr)
            state->closed = true;
        // Falls through to DefWindowProcW so default destruction still runs; marking closed lets
        // the loop stop even when the window went away without a close.
        break;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// The class lives only as long as the report: the module is unloaded after every call. A report
// shown from within another one finds the class already there and leaves it to the outer one.
class ReportWindowClass {
public:
    // A failure because the class already exists leaves registered_ false, so the destructor never
    // unregisters a class that an outer report still uses.
    explicit ReportWindowClass(HINSTANCE instance) : instance_(instance) {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = &ReportWindowProc;
        windowClass.hInstance = instance;
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = kReportWindowClass;
        if (RegisterClassExW(&windowClass) != 0)
            registered_ = true;
        else if (GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
            FailWithLastError(L"registrar la ventana del informe");
    }
    ~ReportWindowClass() {
        if (registered_)
            UnregisterClassW(kReportWindowClass, instance_);
    }
    ReportWindowClass(const ReportWindowClass&) = delete;
    ReportWindowClass& operator=(const ReportWindowClass&) = delete;

private:
    HINSTANCE instance_;
    bool registered_ = false;
};

struct FontRelease {
    void operator()(HFONT font) const { DeleteObject(font); }
};
using Font = std::unique_ptr<std::remove_pointer_t<HFONT>, FontRelease>;

struct WindowRelease {
    void operator()(HWND window) const {
        // The window may already be destroyed, for example together with its owner, by the time
        // the holder releases it.
        if (IsWindow(window))
            DestroyWindow(window);
    }
};
using Window = std::unique_ptr<std::remove_pointer_t<HWND>, WindowRelease>;

struct ScreenDcRelease {
    void operator()(HDC dc) const { ReleaseDC(nullptr, dc); }
};
using ScreenDc = std::unique_ptr<std::remove_pointer_t<HDC>, ScreenDcRelease>;

class OwnerDisabled {
public:
    explicit OwnerDisabled(HWND owner)
        : owner_(owner != nullptr && IsWindowEnabled(owner) ? owner : nullptr) {
        if (owner_ != nullptr)
            EnableWindow(owner_, FALSE);
    }
    ~OwnerDisabled() { Restore(); }
    OwnerDisabled(const OwnerDisabled&) = delete;
    OwnerDisabled& operator=(const OwnerDisabled&) = delete;

    // Before the report goes, so that the system can hand the activation back to the owner.
    void Restore() {
        if (owner_ != nullptr && IsWindow(owner_))
            EnableWindow(owner_, TRUE);
        // Clearing the handle makes a second call, including the one from the destructor, do
        // nothing.
        owner_ = nullptr;
    }

private:
    HWND owner_;
};

struct Fonts {
    Font normal;
    Font bold;
};

Fonts MessageFonts() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        FailWithLastError(L"leer la fuente de los mensajes");
    Fonts fonts;
    fonts.normal.reset(CreateFontIndirectW(&metrics.lfMessageFont));
    // The bold font differs from the normal one only in weight, so both share face and height.
    metrics.lfMessageFont.lfWeight = FW_BOLD;
    fonts.bold.reset(CreateFontIndirectW(&metrics.lfMessageFont));
    if (!fonts.normal || !fonts.bold)
        FailWithLastError(L"crear la fuente del informe");
    return fonts;
}

// With DT_CALCRECT the text is measured, not drawn: it wraps at maxWidth and the rectangle returns
// the wrapped width and height. An empty text gives {0, 0}, which later means the block is
// skipped.
SIZE MeasureText(HDC dc, HFONT font, const std::wstring& text, int maxWidth) {
    if (text.empty())
        return {0, 0};
    const HGDIOBJ previous = SelectObject(dc, font);
    RECT bounds{0, 0, maxWidth, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &bounds,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    SelectObject(dc, previous);
    return {bounds.right - bounds.left, bounds.bottom - bounds.top};
}

struct TextBlock {
    // Points into the ReportContent, so the blocks must not outlive it.
    const std::wstring* text;
    HFONT font;
    SIZE size;
};

// Where the report goes: over its owner when that is on screen, else the middle of the work area.
POINT CentredPosition(HWND owner, SIZE windowSize) {
    const bool overOwner = owner != nullptr && IsWindowVisible(owner) && !IsIconic(owner);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(overOwner ? owner : nullptr, MONITOR_DEFAULTTOPRIMARY), &monitor);
    RECT around = monitor.rcWork;
    if (overOwner)
        GetWindowRect(owner, &around);
    const RECT& work = monitor.rcWork;
    // For an owner 800 wide at left 0 and a window 300 wide, x = 0 + (800 - 300) / 2 = 250. The
    // clamp then keeps the window inside the work area, and std::max keeps the upper bound from
    // falling below the lower one when the window is wider than that area.
    const LONG x = around.left + (around.right - around.left - windowSize.cx) / 2;
    const LONG y = around.top + (around.bottom - around.top - windowSize.cy) / 2;
    return {std::clamp(x, work.left, std::max(work.left, work.right - windowSize.cx)),
            std::clamp(y, work.top, std::max(work.top, work.bottom - windowSize.cy))};
}

HWND AddChild(HWND parent, const wchar_t* windowClass, const std::wstring& text, DWORD style, RECT bounds,
              int id, HFONT font) {
    const HWND child =
        CreateWindowExW(0, windowClass, text.c_str(), WS_CHILD | WS_VISIBLE | style, bounds.left, bounds.top,
                        bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ThisModule(), nullptr);
    if (child == nullptr)
        FailWithLastError(L"crear la ventana del informe");
    // No redraw is asked for, since the parent is only shown at the end of CreateReportWindow.
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return child;
}

Window CreateReportWindow(HWND owner, const ReportContent& content, const Fonts& fonts, ReportState& state) {
    const ScreenDc dc(GetDC(nullptr));
    const int dpi = GetDeviceCaps(dc.get(), LOGPIXELSY);
    // Scales from the 96 DPI base: at 144 DPI, scaled(12) = 18.
    const auto scaled = [dpi](int pixels) { return MulDiv(pixels, dpi, 96); };
    const int margin = scaled(12);
    const int gap = scaled(6);
    const int iconSize = GetSystemMetrics(SM_CXICON);
    const int maxTextWidth = scaled(420);
    const SIZE button{scaled(75), scaled(23)};

    const TextBlock blocks[] = {
        {&content.heading, fonts.bold.get(),
         MeasureText(dc.get(), fonts.bold.get(), content.heading, maxTextWidth)},
        {&content.classLine, fonts.normal.get(),
         MeasureText(dc.get(), fonts.normal.get(), content.classLine, maxTextWidth)},
        {&content.message, fonts.normal.get(),
         MeasureText(dc.get(), fonts.normal.get(), content.message, maxTextWidth)},
        {&content.details, fonts.normal.get(),
         MeasureText(dc.get(), fonts.normal.get(), content.details, maxTextWidth)},
    };
    // The width starts at a scaled minimum so short texts still give a sensible window. The gap is
    // added only between non-empty blocks: heights 16, 0 and 32 give 16 + gap + 32.
    int textWidth = scaled(220);
    int textHeight = 0;
    for (const TextBlock& block : blocks) {
        textWidth = std::max<int>(textWidth, block.size.cx);
        if (block.size.cy > 0)
            textHeight += (textHeight > 0 ? gap : 0) + block.size.cy;
    }

    const int textLeft = margin + iconSize + margin;
    // The client area is laid out as margin, icon, margin, text, margin across, and as the taller
    // of icon and text followed by the button row down. AdjustWindowRectEx then grows it to the
    // outer size for these styles.
    RECT client{0, 0, textLeft + textWidth + margin,
                margin + std::max(iconSize, textHeight) + margin + button.cy + margin};
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
    AdjustWindowRectEx(&client, style, FALSE, exStyle);
    const SIZE windowSize{client.right - client.left, client.bottom - client.top};
    const POINT position = CentredPosition(owner, windowSize);

    Window window(CreateWindowExW(exStyle, kReportWindowClass, content.title.c_str(), style, position.x,
                                  position.y, windowSize.cx, windowSize.cy, owner, nullptr, ThisModule(),
                                  &state));
    if (!window)
        FailWithLastError(L"crear la ventana del informe");

    const HWND icon =
        AddChild(window.get(), L"STATIC", L"", SS_ICON,
                 {margin, margin, margin + iconSize, margin + iconSize}, -1, fonts.normal.get());
    // The icon comes from LoadIconW with no instance, so it is a shared system icon and is not
    // released here.
    SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconW(nullptr, IDI_ERROR)), 0);

    int top = margin;
    for (const TextBlock& block : blocks) {
        if (block.size.cy == 0)
            continue;
        AddChild(window.get(), L"STATIC", *block.text, SS_LEFT | SS_NOPREFIX,
                 {textLeft, top, textLeft + textWidth, top + block.size.cy}, -1, block.font);
        // Advances by the same gap as textHeight, so the statics fill exactly the height reserved
        // for the text.
        top += block.size.cy + gap;
    }

    const LONG clientWidth = textLeft + textWidth + margin;
    const LONG buttonTop = margin + std::max(iconSize, textHeight) + margin;
    const HWND ok =
        AddChild(window.get(), L"BUTTON", L"Aceptar", WS_TABSTOP | BS_DEFPUSHBUTTON,
                 {clientWidth - margin - button.cx, buttonTop, clientWidth - margin, buttonTop + button.cy},
                 IDOK, fonts.normal.get());
    ShowWindow(window.get(), SW_SHOWNORMAL);
    // Focus on the default button lets Enter or Space close the report straight away.
    SetFocus(ok);
    return window;
}

} // namespace

void ShowReportModal(HWND owner, const ReportContent& content) {
    // A stale owner handle is dropped, so it is neither used as parent nor disabled.
    if (owner != nullptr && !IsWindow(owner))
        owner = nullptr;
    // Locals are destroyed in reverse order, so the window goes before state, fonts and class. The
    // window procedure writes into state, so state must outlive it.
    const ReportWindowClass windowClass(ThisModule());
    const Fonts fonts = MessageFonts();
    ReportState state;
    OwnerDisabled ownerDisabled(owner);
    Window window = CreateReportWindow(owner, content, fonts, state);

    bool quitArrived = false;
    WPARAM quitCode = 0;
    while (!state.closed) {
        MSG message;
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        // GetMessageW returns 0 for WM_QUIT; its code is saved and reposted after teardown. It
        // returns -1 on error, which also ends the loop.
        if (got == 0) {
            quitArrived = true;
            quitCode = message.wParam;
            break;
        }
        if (got == -1)
            break;
        // IsDialogMessageW gives the popup Tab, Enter and Escape handling, turning them into
        // WM_COMMAND with IDOK or IDCANCEL.
        if (!IsDialogMessageW(window.get(), &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    ownerDisabled.Restore();
    // The owner is enabled just before this, so the system can hand it the activation when the
    // window goes; SetActiveWindow then makes sure of it, but only for a visible owner.
    window.reset();
    if (owner != nullptr && IsWindowVisible(owner))
        SetActiveWindow(owner);
    // Reposting after teardown lets the caller's loop end with the same code as if the report had
    // never run.
    if (quitArrived)
        PostQuitMessage(static_cast<int>(quitCode));
}

} // namespace zt::errordisplay
