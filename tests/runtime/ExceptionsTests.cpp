/*
 * Checks the runtime's error types: EOSError builds its message from the code and the system's own
 * text for it, SysErrorMessage trims that text, and the exception classes form a tree that
 * dynamic_cast and ClassName show. The expected texts come from test::SystemText, which calls
 * FormatMessageW itself rather than going through the code under test.
 */
#include "runtime/Exceptions.h"

#include "tests/support/SystemText.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace zt {
namespace {

TEST(EOSError, MessageCarriesCodeAndSystemText) {
    struct Case {
        std::uint32_t code;
        std::wstring expected;
    };
    // Code 0 has no system part, so its message is a fixed text and no number or system text is
    // added.
    const Case cases[] = {
        {0, L"A call to an OS function failed"},
        {ERROR_FILE_NOT_FOUND, L"System Error.  Code: 2.\r\n" + test::SystemText(ERROR_FILE_NOT_FOUND)},
        {ERROR_RESOURCE_TYPE_NOT_FOUND,
         L"System Error.  Code: 1813.\r\n" + test::SystemText(ERROR_RESOURCE_TYPE_NOT_FOUND)},
        // From 0x80000000 on the code reads as a negative number.
        {0x80070005, L"System Error.  Code: -2147024891.\r\n" + test::SystemText(0x80070005)},
        {0xFFFFFFFF, L"System Error.  Code: -1.\r\n" + test::SystemText(0xFFFFFFFF)},
        {0x7FFFFFFF, L"System Error.  Code: 2147483647.\r\n" + test::SystemText(0x7FFFFFFF)},
    };
    for (const Case& c : cases) {
        const EOSError error(c.code);
        EXPECT_EQ(error.Message(), c.expected);
        // ErrorCode gives back the unsigned code as it was passed, even where Message prints it as
        // signed: 0xFFFFFFFF shows as -1 but reads back as 0xFFFFFFFF.
        EXPECT_EQ(error.ErrorCode(), c.code);
        EXPECT_STREQ(error.ClassName(), L"EOSError");
    }
}

TEST(EOSError, SystemTextLosesTrailingBreaksAndFullStop) {
    const std::wstring text = SysErrorMessage(ERROR_PATH_NOT_FOUND);
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.back(), L'.');
    // Both ends of the trimming are checked: no full stop is left, and no line break or blank is
    // left either.
    EXPECT_GT(text.back(), L' ');
}

TEST(ErrorTree, KindsAndClassNames) {
    const EOutOfResources resources(L"r");
    const Exception& asBase = resources;
    // EOutOfResources counts as an EOutOfMemory through the base reference, yet keeps its own
    // class name.
    EXPECT_NE(dynamic_cast<const EOutOfMemory*>(&asBase), nullptr);
    EXPECT_STREQ(asBase.ClassName(), L"EOutOfResources");
    const EDBEngineError engine(L"m", {0x2108, 0x2109});
    EXPECT_NE(dynamic_cast<const EDatabaseError*>(static_cast<const Exception*>(&engine)), nullptr);
    EXPECT_EQ(engine.StatusCodes().size(), 2u);
    EXPECT_STREQ(EConvertError(L"c").ClassName(), L"EConvertError");
    EXPECT_STREQ(EAbort(L"").ClassName(), L"EAbort");
}

} // namespace
} // namespace zt
