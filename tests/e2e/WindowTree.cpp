/*
 * Reads windows of another process through the Win32 API and waits on them. Text and list-box
 * contents come from messages sent through Ask, which bounds each reply by the scaled answer time
 * and turns silence into TimeoutError. Class names, rectangles, styles and update regions are read
 * without sending the window anything. Searches build on TopWindows and the Children/Descendants
 * walk. Every wait wraps a probe in WaitFor, and the waits for a window of one process go through
 * WaitForWindowOf, whose ProcessWatch turns an ended process into ProcessEndedError instead of a
 * full timeout.
 */
#include "WindowTree.h"

#include <algorithm>
#include <cstdio>
#include <cwctype>

namespace zt::e2e {
namespace {

constexpr milliseconds kAnswerBound{5000};

// Case-insensitive, one character at a time through towlower; texts of different lengths never
// match.
bool SameText(std::wstring_view a, std::wstring_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
               return std::towlower(x) == std::towlower(y);
           });
}

// SMTO_ABORTIFHUNG returns at once when the system already counts the window as hung, so the bound
// applies only to a window that still looks alive. A failure names the message number, and it
// tells a vanished window apart from another system error.
LRESULT Ask(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR result = 0;
    const milliseconds bound = test::Scaled(kAnswerBound);
    if (!SendMessageTimeoutW(hwnd, message, wParam, lParam, SMTO_ABORTIFHUNG,
                             static_cast<UINT>(bound.count()), &result)) {
        const DWORD error = GetLastError();
        throw TimeoutError(
            "window did not answer message " + std::to_string(message) + " within " +
            std::to_string(bound.count()) + " ms (" +
            (IsWindow(hwnd) ? "system error " + std::to_string(error) : std::string("window gone")) + ")");
    }
    return static_cast<LRESULT>(result);
}

// Watches the process whose window is waited for (any process when its id is 0).
class ProcessWatch {
public:
    // With an id of 0, or when OpenProcess fails, handle_ stays null and ThrowIfEnded never
    // throws.
    explicit ProcessWatch(DWORD processId)
        : handle_(processId == 0
                      ? nullptr
                      : OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId)),
          processId_(processId) {}
    ~ProcessWatch() {
        if (handle_ != nullptr)
            CloseHandle(handle_);
    }
    ProcessWatch(const ProcessWatch&) = delete;
    ProcessWatch& operator=(const ProcessWatch&) = delete;

    // Throws ProcessEndedError once the process has ended, naming its exit code and what was awaited.
    void ThrowIfEnded(const std::string& what) const {
        // A wait of 0 only tests whether the process is signalled, so a process that is still
        // running costs nothing here.
        if (handle_ == nullptr || WaitForSingleObject(handle_, 0) != WAIT_OBJECT_0)
            return;
        DWORD code = 0;
        GetExitCodeProcess(handle_, &code);
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%08lX", static_cast<unsigned long>(code));
        throw ProcessEndedError("process " + std::to_string(processId_) + " ended with exit code " + hex +
                                (code >= 0xC0000000 ? " (it crashed)" : "") + " before showing " + what);
    }

private:
    HANDLE handle_;
    DWORD processId_;
};

// WaitFor, for a window of one process: fails at once when the process ends.
template <class Probe>
auto WaitForWindowOf(DWORD processId, Probe probe, const std::string& what, milliseconds bound) {
    const ProcessWatch watch(processId);
    return WaitFor(
        [&] {
            auto result = probe();
            // The end of the process is checked only after a probe has failed, so a window found
            // just before the process exits still counts. ProcessEndedError passes straight
            // through WaitFor and ends the wait early.
            if (!static_cast<bool>(result))
                watch.ThrowIfEnded(what);
            return result;
        },
        what, bound);
}

} // namespace

void UsePhysicalPixels() {
    // A reader that declares no dpi awareness sees a dpi-aware program's windows mapped to 96 dpi.
    // System-aware, as the utility itself is; Wine keeps a per-monitor-aware reader at its own
    // system dpi too, so that gives nothing more.
    SetProcessDPIAware();
}

std::wstring ClassName(HWND hwnd) {
    wchar_t name[256] = {};
    // Names longer than 255 characters are cut; the zeroed buffer keeps the result terminated.
    GetClassNameW(hwnd, name, 256);
    return name;
}

std::wstring Text(HWND hwnd) {
    const auto length = Ask(hwnd, WM_GETTEXTLENGTH, 0, 0);
    // One extra character leaves room for the terminator WM_GETTEXT writes. For example, a length
    // of 5 gives a buffer of 6, the window copies 5, and the string is cut back to those 5.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const auto copied = Ask(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(copied));
    return text;
}

Rect RectInParent(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    // A top-level window keeps screen coordinates. For a child, both corners are mapped into the
    // parent's client area, so a screen rect of (300,200)-(400,230) under a client origin at
    // (250,150) becomes 50,50 100x30.
    if (HWND parent = GetAncestor(hwnd, GA_PARENT); parent != nullptr && parent != GetDesktopWindow())
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

SIZE ClientSize(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    // A client rect always starts at 0,0, so right and bottom are the width and height.
    return {r.right, r.bottom};
}

WindowInfo Describe(HWND hwnd) {
    WindowInfo info;
    info.hwnd = hwnd;
    info.className = ClassName(hwnd);
    // Text sends messages, so Describe can throw TimeoutError for a window that does not answer.
    info.text = Text(hwnd);
    info.rect = RectInParent(hwnd);
    info.enabled = IsWindowEnabled(hwnd) != FALSE;
    info.visible = IsWindowVisible(hwnd) != FALSE;
    info.style = GetWindowLongW(hwnd, GWL_STYLE);
    info.exStyle = GetWindowLongW(hwnd, GWL_EXSTYLE);
    return info;
}

std::vector<HWND> TopWindows(DWORD processId, std::wstring_view className) {
    struct Search {
        DWORD processId;
        std::wstring_view className;
        std::vector<HWND> found;
    } search{processId, className, {}};
    EnumWindows(
        [](HWND hwnd, LPARAM param) CALLBACK -> BOOL {
            auto& s = *reinterpret_cast<Search*>(param);
            DWORD owner = 0;
            GetWindowThreadProcessId(hwnd, &owner);
            if ((s.processId == 0 || owner == s.processId) &&
                (s.className.empty() || SameText(ClassName(hwnd), s.className)))
                s.found.push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND WaitForVisibleWindow(DWORD processId, std::wstring_view className, milliseconds bound) {
    return WaitForWindowOf(
        processId,
        [&]() -> HWND {
            // The first visible match in enumeration order is the one returned.
            for (HWND hwnd : TopWindows(processId, className))
                if (IsWindowVisible(hwnd))
                    return hwnd;
            return nullptr;
        },
        "a visible window of class " + std::string(className.begin(), className.end()), bound);
}

void WaitAnswering(HWND window, std::string_view what, milliseconds bound) {
    bound = test::Scaled(bound);
    DWORD_PTR ignored = 0;
    // SMTO_NORMAL, unlike Ask, waits the whole bound even for a busy window, since a busy window
    // is exactly what this waits out.
    if (!SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, static_cast<UINT>(bound.count()), &ignored))
        throw TimeoutError("timed out after " + std::to_string(bound.count()) + " ms waiting for " +
                           std::string(what) + " (the window's thread answering a message)");
}

void WaitPainted(HWND top, milliseconds bound) {
    // The loop has run since the window was shown; a large list may keep it busy for a while.
    WaitAnswering(top, "the window's message loop to run after it was shown", bound);
    WaitFor(
        [&] {
            for (HWND hwnd : Descendants(top))
                if (IsWindowVisible(hwnd) && GetUpdateRect(hwnd, nullptr, FALSE))
                    return false;
            return GetUpdateRect(top, nullptr, FALSE) == FALSE;
        },
        "the window to be painted", bound);
}

std::vector<HWND> Children(HWND parent) {
    std::vector<HWND> children;
    for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    return children;
}

std::vector<HWND> Descendants(HWND root) {
    std::vector<HWND> all;
    for (HWND child : Children(root)) {
        all.push_back(child);
        // Each child is followed at once by its own subtree: a root with children A (holding A1)
        // and B gives A, A1, B.
        const std::vector<HWND> below = Descendants(child);
        all.insert(all.end(), below.begin(), below.end());
    }
    return all;
}

HWND FindDescendant(HWND root, std::wstring_view className, std::wstring_view text) {
    for (HWND hwnd : Descendants(root))
        if (SameText(ClassName(hwnd), className) && (text.empty() || Text(hwnd) == text))
            return hwnd;
    return nullptr;
}

HWND FocusedWindow(HWND top) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    // A failed query reads as no focus, which WaitForFocus simply keeps polling past.
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(top, nullptr), &info))
        return nullptr;
    return info.hwndFocus;
}

HWND WaitForFocus(HWND top, HWND expected, milliseconds bound) {
    return WaitFor([&]() -> HWND { return FocusedWindow(top) == expected ? expected : nullptr; },
                   "the focus on the window of class " +
                       [&] {
                           const std::wstring name = ClassName(expected);
                           return std::string(name.begin(), name.end());
                       }(),
                   bound);
}

std::vector<ListItem> ListBoxItems(HWND listBox) {
    std::vector<ListItem> items;
    const auto count = Ask(listBox, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        const auto index = static_cast<WPARAM>(i);
        const auto length = Ask(listBox, LB_GETTEXTLEN, index, 0);
        // A negative reply such as LB_ERR is clamped to 0, giving a one-character buffer and an
        // empty text.
        std::wstring text(static_cast<std::size_t>(std::max<LRESULT>(length, 0)) + 1, L'\0');
        const auto copied = Ask(listBox, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<std::size_t>(std::max<LRESULT>(copied, 0)));
        items.push_back({text, Ask(listBox, LB_GETITEMDATA, index, 0)});
    }
    return items;
}

std::vector<HWND> MessageBoxes(DWORD processId) {
    std::vector<HWND> boxes;
    // Any visible dialog of that class counts, whatever it shows.
    for (HWND hwnd : TopWindows(processId, L"#32770"))
        if (IsWindowVisible(hwnd))
            boxes.push_back(hwnd);
    return boxes;
}

HWND WaitForMessageBox(DWORD processId, milliseconds bound) {
    return WaitForWindowOf(
        processId,
        [&] {
            const std::vector<HWND> boxes = MessageBoxes(processId);
            // A null HWND converts to false, so WaitFor keeps polling until a box appears.
            return boxes.empty() ? HWND{} : boxes.front();
        },
        "a message box of process " + std::to_string(processId), bound);
}

MessageBoxInfo ReadMessageBox(HWND box) {
    MessageBoxInfo info;
    info.title = Text(box);
    // When the box has a control with that id, its text is the message; without one, the text
    // stays empty.
    if (HWND text = GetDlgItem(box, 0xFFFF))
        info.text = Text(text);
    for (HWND child : Children(box))
        if (SameText(ClassName(child), L"Button"))
            info.buttons.push_back(Text(child));
    return info;
}

} // namespace zt::e2e
