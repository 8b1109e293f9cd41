#pragma once
// Owners of Windows handles: each handle is released by its own call when its owner goes, on every path.
// Header only, on Win32 alone, so that the modules outside the program (the engine, the error module)
// and the console companion use the same owners.
#include <memory>
#include <type_traits>
#include <utility>
#include <windows.h>

namespace zt {

// A kernel object's handle (a file, a mutex, a process, a thread, a console), closed with CloseHandle.
// Null and INVALID_HANDLE_VALUE, the two ways in which the system's calls return none, both hold nothing.
class KernelHandle {
public:
    KernelHandle() = default;
    explicit KernelHandle(HANDLE handle) : handle_(handle) {}
    ~KernelHandle() { Close(); }
    KernelHandle(KernelHandle&& other) noexcept : handle_(other.Release()) {}
    KernelHandle& operator=(KernelHandle&& other) noexcept {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }
    KernelHandle(const KernelHandle&) = delete;
    KernelHandle& operator=(const KernelHandle&) = delete;

    bool IsOpen() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
    explicit operator bool() const { return IsOpen(); }
    HANDLE Get() const { return handle_; }
    // Closes the handle held and takes this one.
    void Reset(HANDLE handle = nullptr) {
        Close();
        handle_ = handle;
    }
    // Hands the handle over without closing it.
    HANDLE Release() { return std::exchange(handle_, nullptr); }
    // Closes it now: false when the system refuses (a file whose last writes fail as it closes).
    bool Close() {
        if (!IsOpen())
            return true;
        const bool closed = CloseHandle(handle_) != 0;
        handle_ = nullptr;
        return closed;
    }

private:
    HANDLE handle_ = nullptr;
};

// Calls Release with the handle; for OwnedHandle.
template <auto Release> struct ReleaseWith {
    template <class H> void operator()(H handle) const { Release(handle); }
};

// A handle whose none is null, released by the call that Release names: a module (&FreeLibrary), a GDI
// object (&DeleteObject), a memory DC (&DeleteDC), a registry key (&RegCloseKey), ...
template <class H, auto Release>
using OwnedHandle = std::unique_ptr<std::remove_pointer_t<H>, ReleaseWith<Release>>;

} // namespace zt
