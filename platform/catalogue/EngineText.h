#pragma once
// Texts between the system and the engine: the engine speaks the OEM code page, the system Unicode.
#include <cstddef>
#include <string>
#include <string_view>

namespace zt::platform {

// Straight between the two, not by way of the ANSI code page: a character of the OEM code page that the
// ANSI one lacks (a box-drawing line, a Greek letter) would become a look-alike letter or "?" on the way,
// so that a name listed from the engine would be asked for under another spelling, and a value would be
// written as a text that the engine never held, without a word. A text that does not survive the way
// there and back is what the system refuses (AliasCatalogue.h, app/job/SaltosDeLinea.h).
std::string ToEngineText(std::wstring_view text);
std::wstring FromEngineText(std::string_view oemBytes);

// A fixed-size text field of an engine record: up to its first NUL, at most maxBytes.
std::string_view FieldText(const char* field, std::size_t maxBytes);

} // namespace zt::platform
