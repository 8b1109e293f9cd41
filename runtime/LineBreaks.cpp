/*
 * Detects line breaks and turns text into a single visible line: CR and LF become <CR> and <LF>,
 * other control characters and the Unicode line separators become <U+XXXX>, and tab and everything
 * else pass through.
 */
#include "runtime/LineBreaks.h"

namespace zt {
namespace {

bool ShownByItsCode(wchar_t c) {
    return (c < L' ' && c != L'\t') || c == L'\x7F' || c == L'\x85' || c == L'\x2028' || c == L'\x2029';
}

} // namespace

bool HasLineBreak(std::wstring_view text) {
    // Only CR and LF count here, though OneLine also escapes U+0085, U+2028 and U+2029.
    return text.find_first_of(L"\r\n") != std::wstring_view::npos;
}

std::wstring OneLine(std::wstring_view text) {
    static constexpr wchar_t kHex[] = L"0123456789ABCDEF";
    std::wstring out;
    out.reserve(text.size());
    for (const wchar_t c : text) {
        if (c == L'\r')
            out += L"<CR>";
        else if (c == L'\n')
            out += L"<LF>";
        else if (ShownByItsCode(c)) {
            const auto code = static_cast<unsigned>(c);
            out += L"<U+";
            // Four digits from the top nibble down, so U+0085 is written as <U+0085>.
            for (int shift = 12; shift >= 0; shift -= 4)
                out += kHex[(code >> shift) & 0xF];
            out += L'>';
        } else
            out += c;
    }
    return out;
}

} // namespace zt
