/*
 * Converts text between UTF-16 and a code page with the system's WideCharToMultiByte and
 * MultiByteToWideChar, each conversion in two calls: one that measures the size and one that fills
 * a buffer of it. FirstCharacterOutside checks the whole text first and walks it character by
 * character only when that check fails, to find the first character that will not fit. The ANSI
 * and OEM functions are the generic pair fixed to CP_ACP and CP_OEMCP; converting between those
 * two goes through UTF-16.
 */
#include "runtime/CodePages.h"

#include "runtime/Exceptions.h"

#include <windows.h>

namespace zt {

std::string ToCodePage(std::wstring_view text, unsigned codePage) {
    // Empty input returns at once, because the size call gives 0 for it and that would read as a
    // failure.
    if (text.empty())
        return {};
    const int length = static_cast<int>(text.size());
    const int size = WideCharToMultiByte(codePage, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    // A size of 0 means the system refused, for instance a code page it does not know;
    // GetLastError still holds the reason for RaiseLastOSError.
    if (size <= 0)
        RaiseLastOSError();
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(codePage, 0, text.data(), length, out.data(), size, nullptr, nullptr);
    return out;
}

std::wstring FromCodePage(std::string_view bytes, unsigned codePage) {
    if (bytes.empty())
        return {};
    const int length = static_cast<int>(bytes.size());
    const int size = MultiByteToWideChar(codePage, 0, bytes.data(), length, nullptr, 0);
    if (size <= 0)
        RaiseLastOSError();
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), length, out.data(), size);
    return out;
}

namespace {

// True when the text converts with neither a best-fit nor the default character; usedDefault is
// asked for only in the filling call, and that call must fill exactly the measured size.
bool Carries(std::wstring_view text, unsigned codePage) {
    const int length = static_cast<int>(text.size());
    // UTF-8 carries every character; it takes no default character and no best-fit flag.
    if (codePage == CP_UTF8)
        return WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), length, nullptr, 0, nullptr,
                                   nullptr) > 0;
    const int size = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, text.data(), length, nullptr, 0,
                                         nullptr, nullptr);
    // A failed size call counts as "not carried" rather than raising.
    if (size <= 0)
        return false;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    BOOL usedDefault = FALSE;
    return WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, text.data(), length, bytes.data(), size,
                               nullptr, &usedDefault) == size &&
           !usedDefault;
}

} // namespace

std::wstring_view FirstCharacterOutside(std::wstring_view text, unsigned codePage) {
    // A text that fits costs a single check; the walk below runs only when something does not fit.
    if (text.empty() || Carries(text, codePage))
        return {};
    for (std::size_t i = 0; i < text.size();) {
        // A high surrogate followed by a low one, such as D83D DE00, is tested as one character; a
        // lone half is tested, and returned, on its own.
        const bool pair = IS_HIGH_SURROGATE(text[i]) && i + 1 < text.size() && IS_LOW_SURROGATE(text[i + 1]);
        const std::wstring_view character = text.substr(i, pair ? 2 : 1);
        if (!Carries(character, codePage))
            return character;
        i += character.size();
    }
    return {}; // every character alone is carried (a code page whose bytes combine otherwise: none known)
}

std::string ToAnsi(std::wstring_view text) {
    return ToCodePage(text, CP_ACP);
}
std::wstring FromAnsi(std::string_view bytes) {
    return FromCodePage(bytes, CP_ACP);
}
std::string ToOem(std::wstring_view text) {
    return ToCodePage(text, CP_OEMCP);
}
std::wstring FromOem(std::string_view bytes) {
    return FromCodePage(bytes, CP_OEMCP);
}
// An ANSI byte the OEM code page cannot hold comes out as a best-fit or default character, since
// ToCodePage passes no flags.
std::string ConvertAnsiToOem(std::string_view bytes) {
    return ToOem(FromAnsi(bytes));
}
std::string ConvertOemToAnsi(std::string_view bytes) {
    return ToAnsi(FromOem(bytes));
}

} // namespace zt
