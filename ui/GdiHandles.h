#pragma once
// Owners of GDI handles, so that every object, memory DC and selection is released on every path.
#include "runtime/Handle.h"

#include <windows.h>

namespace zt::ui {

template <class Handle> using GdiObject = OwnedHandle<Handle, &DeleteObject>;
using MemoryDc = OwnedHandle<HDC, &DeleteDC>;

// Selects an object into a DC for the lifetime of the guard.
class Selection {
public:
    Selection(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
    ~Selection() { SelectObject(dc_, old_); }
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};

// The DC of a window (the whole screen for nullptr), released with the guard.
class WindowDc {
public:
    explicit WindowDc(HWND hwnd) : hwnd_(hwnd), dc_(GetDC(hwnd)) {}
    ~WindowDc() { ReleaseDC(hwnd_, dc_); }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    HDC Get() const { return dc_; }

private:
    HWND hwnd_;
    HDC dc_;
};

} // namespace zt::ui
