#include "runtime/CodePages.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace zt {
namespace {

// Letters that both the ANSI (1252) and the OEM (850 or 437) code pages of a western system hold.
TEST(CodePages, NonAsciiTextSurvivesEveryRoundTrip) {
    const std::wstring texts[] = {L"", L"NOMINA", L"Año contable", L"Nómina é ü ç Ñ", L"a=b;c\\d"};
    for (const std::wstring& text : texts) {
        EXPECT_EQ(FromAnsi(ToAnsi(text)), text);
        EXPECT_EQ(FromOem(ToOem(text)), text);
        EXPECT_EQ(FromOem(ConvertAnsiToOem(ToAnsi(text))), text);
        EXPECT_EQ(FromAnsi(ConvertOemToAnsi(ToOem(text))), text);
    }
}

TEST(CodePages, BytesAreThoseOfTheCodePage) {
    if (GetACP() != 1252)
        GTEST_SKIP() << "ANSI code page is " << GetACP();
    EXPECT_EQ(ToAnsi(L"Ñ"), "\xD1");
    EXPECT_EQ(ToCodePage(L"Ñ", 850), "\xA5");
    EXPECT_EQ(FromCodePage("\xA5", 850), L"Ñ");
    EXPECT_EQ(ToCodePage(L"Ñ", CP_UTF8), "\xC3\x91");
    // Outside the code page: the best-fit or default character, never an error.
    EXPECT_EQ(ToAnsi(L"\u4E2D").size(), 1u);
}

// What a conversion without flags would turn into a best-fit character or "?" is the first character
// outside; what the code page holds, accents included, is not.
TEST(CodePages, FirstCharacterOutsideIsTheFirstThatWouldBeReplaced) {
    struct Case {
        unsigned codePage;
        std::wstring text;
        std::wstring outside;
    };
    const Case cases[] = {
        {1252, L"", L""},
        {1252, L"Nómina Año ü € ƒ \t\x7F", L""},
        {1252, L"Сервер1", L"С"},
        {1252,
         L"SRV\u2500"
         L"1",
         L"\u2500"},                                  // in the OEM code pages, not in 1252
        {1252, L"Caf\u0100", L"\u0100"},              // best-fit "A"
        {1252, L"ok?\U0001F600", L"\U0001F600"},      // a surrogate pair, whole
        {1252, std::wstring{L'a', wchar_t(0xD800), L'b'}, L"\xD800"}, // a lone surrogate
        {437,
         L"SRV\u2500"
         L"1 Año",
         L""},
        {437, L"5 \u20AC", L"\u20AC"},
        {CP_UTF8, L"Сервер1 \U0001F600", L""},
        {CP_UTF8, std::wstring(L"a\xDC00"), L"\xDC00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.codePage << " " << testing::PrintToString(c.text));
        EXPECT_EQ(std::wstring(FirstCharacterOutside(c.text, c.codePage)), c.outside);
        if (c.outside.empty()) {
            EXPECT_EQ(FromCodePage(ToCodePage(c.text, c.codePage), c.codePage), c.text);
        }
    }
}

} // namespace
} // namespace zt
