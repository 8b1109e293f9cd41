/*
 * Tests StringList's lookups and its notifications. Value and IndexOfName split each line at its
 * first "=" and compare names without regard to case. IndexOf compares whole lines in the same
 * way. A ListUpdate folds every change made while it lives into one OnChanging and one OnChange.
 */
#include "runtime/StringList.h"

#include <gtest/gtest.h>

namespace zt {
namespace {

// Builds the list through Add, one line at a time, as any caller would.
StringList ListOf(std::initializer_list<const wchar_t*> lines) {
    StringList list;
    for (const wchar_t* line : lines)
        list.Add(line);
    return list;
}

TEST(StringListLookup, ByNameUnderCaseInsensitiveComparison) {
    const StringList list = ListOf({L"sin igual", L"server name=SRV", L"SERVER NAME=OTRO", L"DATABASE NAME=",
                                    L"PATH=C:\\a=b", L"=sin nombre", L"ÁREA=norte"});
    struct Case {
        const wchar_t* name;
        const wchar_t* value;
        long long index;
    };
    // Index -1 with an empty value marks a name the list lacks. A line with no "=" never matches,
    // not even by its own whole text.
    const Case cases[] = {
        {L"SERVER NAME", L"SRV", 1},                             // first match wins, whatever its case
        {L"Server Name", L"SRV", 1}, {L"DATABASE NAME", L"", 3}, // present but empty
        {L"PATH", L"C:\\a=b", 4},                                // value is everything after the first "="
        {L"sin igual", L"", -1},                                 // a line without "=" has no name
        {L"", L"sin nombre", 5},     {L"área", L"norte", 6},
        {L"USER NAME", L"", -1}, // missing: empty, no error
    };
    for (const Case& c : cases) {
        EXPECT_EQ(list.Value(c.name), c.value) << c.name;
        EXPECT_EQ(list.IndexOfName(c.name), c.index) << c.name;
    }
}

TEST(StringListLookup, IndexOfWholeLines) {
    const StringList list = ListOf({L"NOMINA", L"ZENTOR7", L"Zentor7"});
    // The first line that matches wins, so "ZENTOR7" at index 1 is found before the exact-case
    // "Zentor7".
    EXPECT_EQ(list.IndexOf(L"Zentor7"), 1);
    EXPECT_EQ(list.IndexOf(L"nomina"), 0);
    EXPECT_EQ(list.IndexOf(L"CONTABLE"), -1);
}

TEST(StringListNotifications, OneChangeAtStartAndEndOfAnUpdate) {
    StringList list;
    int changing = 0;
    int changed = 0;
    list.OnChanging = [&] { ++changing; };
    list.OnChange = [&] { ++changed; };
    list.Add(L"a");
    EXPECT_EQ(changing, 1);
    EXPECT_EQ(changed, 1);
    {
        // While the update lives, Clear, a hundred Adds and a Delete fire no notification. Its end
        // fires one of each, so both counts go from 1 to 2, and 100 - 1 = 99 lines remain.
        ListUpdate update(list);
        list.Clear();
        for (int i = 0; i < 100; ++i)
            list.Add(L"x");
        list.Delete(0);
    }
    EXPECT_EQ(changing, 2);
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(list.Count(), 99u);
}

} // namespace
} // namespace zt
