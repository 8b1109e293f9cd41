#pragma once
// Waiting, for a bounded time, while another process holds a file: the save waits out a moment (another
// run's check, a virus scanner), the summary waits for the other workstations that write to it.
#include <algorithm>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <windows.h>

namespace zt {

// The errors by which the system says that someone else has the file.
inline constexpr std::initializer_list<DWORD> kHeldByAnother = {ERROR_SHARING_VIOLATION,
                                                                ERROR_LOCK_VIOLATION};

// Runs attempt until it succeeds, fails for another reason than one of heldErrors, or wait has passed;
// onWait, when given, is called once, when the waiting begins. False when it did not succeed:
// GetLastError then tells the last failure.
template <class Attempt>
bool RetryWhileHeld(Attempt attempt, std::chrono::milliseconds wait, std::initializer_list<DWORD> heldErrors,
                    const std::function<void()>& onWait = {}) {
    const ULONGLONG until = GetTickCount64() + static_cast<ULONGLONG>(wait.count());
    for (bool first = true;; first = false) {
        if (attempt())
            return true;
        const DWORD error = GetLastError();
        if (std::find(heldErrors.begin(), heldErrors.end(), error) == heldErrors.end() ||
            GetTickCount64() >= until)
            return false;
        if (first && onWait)
            onWait();
        Sleep(10);
        SetLastError(error);
    }
}

} // namespace zt
