// The one text helper that asks the system: everything else in Text.h builds without Win32.
#include "runtime/Text.h"

#include <windows.h>

namespace zt {

bool SameTextLocale(std::wstring_view a, std::wstring_view b) {
    // The same characters are the same text in every locale. A lookup by name nearly always meets its
    // own spelling ("SERVER NAME" in the engine's list, for every alias of a run): the system's
    // comparison, many times slower, is asked only when the texts differ.
    if (a == b)
        return true;
    return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()),
                          b.data(), static_cast<int>(b.size())) == CSTR_EQUAL;
}

} // namespace zt
