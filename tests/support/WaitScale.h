#pragma once
// How much longer than natively a bounded wait may take: ZT_WAIT_SCALE, set by the test command where
// the programs run in an emulated machine (several times slower); 1 otherwise. Every bound of a test
// goes through Scaled, so that a wait fails for a program that does not answer, not for a slow machine.
#include <chrono>
#include <cwchar>
#include <windows.h>

namespace zt::test {

inline int WaitScale() {
    static const int scale = [] {
        wchar_t value[16] = {};
        if (GetEnvironmentVariableW(L"ZT_WAIT_SCALE", value, 16) == 0)
            return 1;
        const long parsed = std::wcstol(value, nullptr, 10);
        return parsed >= 1 && parsed <= 20 ? static_cast<int>(parsed) : 1;
    }();
    return scale;
}

template <class Rep, class Period>
std::chrono::milliseconds Scaled(std::chrono::duration<Rep, Period> bound) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(bound) * WaitScale();
}

} // namespace zt::test
