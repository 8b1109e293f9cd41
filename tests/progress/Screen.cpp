/*
 * Reads window pixels back for the tests, and waits on a condition while pumping messages.
 * Capture, AsShown and OnDisplay all go through Read, which copies a rectangle of a device context
 * into a 32-bit top-down DIB section and turns each pixel into a COLORREF. AsShown reads the
 * client area through the window's own DC, while OnDisplay reads from the screen DC at the client
 * area's screen position.
 */
#include "Screen.h"

#include "tests/support/WaitScale.h"
#include "ui/Application.h"
#include "ui/GdiHandles.h"

#include <chrono>
#include <gtest/gtest.h>

namespace zt::progress::test {

Pixels Capture(HWND hwnd) {
    // Lets pending painting run first, so the capture includes what the window had not yet drawn.
    UpdateWindow(hwnd);
    return AsShown(hwnd);
}

namespace {

// The pixels of a rectangle of a device context, row by row.
Pixels Read(HDC source, int left, int top, int width, int height) {
    Pixels pixels{width, height, {}};
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = pixels.width;
    info.bmiHeader.biHeight = -pixels.height; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const ui::MemoryDc memory(CreateCompatibleDC(source));
    const ui::GdiObject<HBITMAP> bitmap(CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    // If either GDI object could not be created, the result keeps its width and height but its
    // colour list is empty.
    if (!memory || !bitmap)
        return pixels;
    const ui::Selection selected(memory.get(), bitmap.get());
    BitBlt(memory.get(), 0, 0, pixels.width, pixels.height, source, left, top, SRCCOPY);
    // Flushes queued GDI work so the blit has finished writing the bits before they are read.
    GdiFlush();
    const auto* quads = static_cast<const RGBQUAD*>(bits);
    for (int i = 0; i < pixels.width * pixels.height; ++i)
        pixels.colours.push_back(RGB(quads[i].rgbRed, quads[i].rgbGreen, quads[i].rgbBlue));
    return pixels;
}

} // namespace

Pixels AsShown(HWND hwnd) {
    RECT client;
    GetClientRect(hwnd, &client);
    const ui::WindowDc window(hwnd);
    return Read(window.Get(), 0, 0, client.right, client.bottom);
}

Pixels OnDisplay(HWND hwnd) {
    RECT client;
    GetClientRect(hwnd, &client);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    const ui::WindowDc screen(nullptr);
    return Read(screen.Get(), origin.x, origin.y, client.right, client.bottom);
}

std::wstring WindowText(HWND hwnd) {
    wchar_t buffer[512] = {};
    // Longer text is cut to 511 characters, which leaves room for the terminator.
    SendMessageW(hwnd, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(buffer));
    return buffer;
}

bool WaitFor(const std::function<bool()>& condition, const char* what, int timeoutMs) {
    // The timeout is scaled by the test support's factor before the deadline is set.
    const auto bound = zt::test::Scaled(std::chrono::milliseconds(timeoutMs));
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(bound.count());
    while (!condition()) {
        if (GetTickCount64() > deadline) {
            ADD_FAILURE() << "timed out after " << bound.count() << " ms waiting for " << what;
            return false;
        }
        ui::Application::Instance().ProcessMessages();
        // Waits up to 10 ms, waking early on any input, before the condition is tested again.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

} // namespace zt::progress::test
