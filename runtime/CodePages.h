#pragma once
// Conversions between Unicode and the system's ANSI and OEM code pages, done by the system itself.
#include <string>
#include <string_view>

namespace zt {

std::string ToAnsi(std::wstring_view text);
std::wstring FromAnsi(std::string_view bytes);
std::string ToOem(std::wstring_view text);
std::wstring FromOem(std::string_view bytes);

// Between the two single-byte code pages, through Unicode.
std::string ConvertAnsiToOem(std::string_view bytes);
std::string ConvertOemToAnsi(std::string_view bytes);

// Any code page; no conversion flags, so what the code page cannot hold becomes its best-fit or
// default character.
std::string ToCodePage(std::wstring_view text, unsigned codePage);
std::wstring FromCodePage(std::string_view bytes, unsigned codePage);

// The first character of the text that the code page cannot carry as itself: one that would become its
// best-fit character or the default character (WC_NO_BEST_FIT_CHARS, the default character's use asked
// for), or a lone surrogate. One UTF-16 unit, or a surrogate pair; empty when the code page carries the
// whole text, which then converts into it and back unchanged.
std::wstring_view FirstCharacterOutside(std::wstring_view text, unsigned codePage);

} // namespace zt
