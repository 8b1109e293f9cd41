#pragma once
// Text files that are only ever appended to, in UTF-8 (the log, the summary): a new one starts with the
// byte-order mark, so that Notepad shows its accents on every Windows.
#include <string>
#include <string_view>
#include <windows.h>

namespace zt {

inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// What a write at the end of the open file must start with: the byte-order mark, and then whenNew,
// when the file is still empty; nothing otherwise. The caller keeps the file to itself (exclusive open
// or lock) between this look and its write.
std::string Utf8Start(HANDLE file, std::string_view whenNew = {});

} // namespace zt
