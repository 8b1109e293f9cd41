// The one text helper that asks the system: everything else in Text.h builds without Win32.
#include "runtime/Text.h"

#include <windows.h>

namespace zt {

bool SameTextLocale(std::wstring_view a, std::wstring_view b) {
    return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()),
                          b.data(), static_cast<int>(b.size())) == CSTR_EQUAL;
}

} // namespace zt
