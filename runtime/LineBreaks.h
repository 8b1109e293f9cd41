#pragma once
// Texts that have to stay on one line: a line of an INI file, a line of a log.
#include <string>
#include <string_view>

namespace zt {

// Whether the text holds a carriage return or a line feed.
bool HasLineBreak(std::wstring_view text);

// The text for a one-line message or log line: CR and LF shown as <CR> and <LF>, the other characters
// that a reader may take for the end of a line or that show nothing (the control characters but the
// tab, NEL, the line and paragraph separators) as <U+XXXX>. Everything else stays as it is.
std::wstring OneLine(std::wstring_view text);

} // namespace zt
