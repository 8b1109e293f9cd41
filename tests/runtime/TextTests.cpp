/*
 * Tests the text helpers. Trim drops control characters and blanks at the ends but not the
 * no-break space. The Ascii functions change the case of a to z only, while SameTextLocale folds
 * the case of every letter. OneLine shows each character that could end a line as a visible code.
 * HexUpper, IntToStr and FormatS build numbers and messages.
 */
#include "runtime/Format.h"
#include "runtime/LineBreaks.h"
#include "runtime/Text.h"

#include <gtest/gtest.h>

namespace zt {
namespace {

struct TrimCase {
    const wchar_t* input;
    const wchar_t* expected;
};

TEST(Trim, RemovesControlCharactersAndBlanksAtBothEndsOnly) {
    // Characters inside the text are kept, control ones included; only the runs at either end are
    // removed.
    const TrimCase cases[] = {
        {L"", L""},
        {L"   ", L""},
        {L"\t \r\n", L""},
        {L"  SRVDATOS\\PRODUCCION ", L"SRVDATOS\\PRODUCCION"},
        {L"\tNombre con blancos\t", L"Nombre con blancos"},
        {L"\x01\x1F"
         L"a\x01"
         L"b\x1F",
         L"a\x01"
         L"b"},
        {L"\u00A0valor\u00A0", L"\u00A0valor\u00A0"}, // no-break space is not trimmed
        {L" \u00A0 x \u00A0 ", L"\u00A0 x \u00A0"},
        {L"a = b", L"a = b"},
    };
    for (const TrimCase& c : cases)
        EXPECT_EQ(Trim(c.input), c.expected) << "input: [" << c.input << "]";
}

TEST(UpperCaseAscii, MapsOnlyAsciiLetters) {
    EXPECT_EQ(UpperCaseAscii(L"postgresql ansi"), L"POSTGRESQL ANSI");
    EXPECT_EQ(UpperCaseAscii(L"mssql-ñáé_z{"), L"MSSQL-ñáé_Z{");
    EXPECT_TRUE(SameTextAscii(L"Mssql", L"MSSQL"));
    // Letters outside ASCII keep their case, so "CAÑA" and "CAña" differ here, though
    // SameTextLocale below treats "AÑO" and "año" as equal.
    EXPECT_FALSE(SameTextAscii(L"CAÑA", L"CAña"));
    EXPECT_FALSE(SameTextAscii(L"MSSQL", L"MSSQL "));
}

TEST(SameTextLocale, IgnoresCaseOfAllLetters) {
    EXPECT_TRUE(SameTextLocale(L"zentor7", L"Zentor7"));
    EXPECT_TRUE(SameTextLocale(L"ZENTOR7", L"Zentor7"));
    EXPECT_TRUE(SameTextLocale(L"AÑO", L"año"));
    EXPECT_FALSE(SameTextLocale(L"Zentor", L"Zentor7"));
}

TEST(OneLine, ShowsWhatCouldEndALineByItsCodeAndKeepsTheRest) {
    // CR and LF become <CR> and <LF>. Vertical tab, form feed, the Unicode line and paragraph
    // separators and other control characters become <U+XXXX>. Tab, no-break space and printable
    // characters pass through unchanged.
    const TrimCase cases[] = {
        {L"SRV\r\n[Inyectado]", L"SRV<CR><LF>[Inyectado]"},
        {L"\nPassword=robada\r", L"<LF>Password=robada<CR>"},
        {L"a\vb\fz\x1Ez\x85z\u2028z\u2029z\x01z\x7Fz",
         L"a<U+000B>b<U+000C>z<U+001E>z<U+0085>z<U+2028>z<U+2029>z<U+0001>z<U+007F>z"},
        {L"tab\there, \u00A0=;\\ \u00F1", L"tab\there, \u00A0=;\\ \u00F1"},
        {L"", L""},
    };
    for (const TrimCase& c : cases)
        EXPECT_EQ(OneLine(c.input), c.expected) << "input: [" << c.input << "]";
    EXPECT_TRUE(HasLineBreak(L"a\rb"));
    EXPECT_TRUE(HasLineBreak(L"a\nb"));
    // HasLineBreak counts only CR and LF, not the other characters that OneLine escapes.
    EXPECT_FALSE(HasLineBreak(L"a\tb\x0B\u2028"));
}

TEST(Format, HexUpperAndPlaceholders) {
    EXPECT_EQ(HexUpper(0x2108, 4), L"2108");
    EXPECT_EQ(HexUpper(0x2a06, 4), L"2A06");
    EXPECT_EQ(HexUpper(0xf, 4), L"000F");
    // The width is a minimum, not a cap: 0x12345 needs five digits and gets all five.
    EXPECT_EQ(HexUpper(0x12345, 4), L"12345");
    EXPECT_EQ(HexUpper(0, 4), L"0000");
    EXPECT_EQ(IntToStr(-42), L"-42");
    EXPECT_EQ(FormatS(L"Invalid alias name %s", {L"NOMINA"}), L"Invalid alias name NOMINA");
    EXPECT_EQ(FormatS(L"%s=%s", {L"SERVER NAME", L"a=b"}), L"SERVER NAME=a=b");
    // %% writes one percent sign, and a %s with no argument to fill it writes nothing rather than
    // failing.
    EXPECT_EQ(FormatS(L"100%% %s", {}), L"100% ");
}

} // namespace
} // namespace zt
