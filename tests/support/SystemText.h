#pragma once
// The system's own text for an error code, read here with FormatMessageW apart from the program's
// code, as a message quotes it: without the line break and full stop that end it.
#include <string>
#include <windows.h>

namespace zt::test {

inline std::wstring SystemText(DWORD code) {
    wchar_t text[1024] = {};
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                        code, 0, text, 1024, nullptr);
    std::wstring quoted(text, length);
    while (!quoted.empty() && (quoted.back() == L'\r' || quoted.back() == L'\n' || quoted.back() == L' ' ||
                               quoted.back() == L'.'))
        quoted.pop_back();
    return quoted;
}

} // namespace zt::test
