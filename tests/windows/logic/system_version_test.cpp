/*
 * Checks the text and the process-times answer for system versions: later Windows 95 versions add
 * a line to the earlier one's.
 */
#include "logic/system_version.h"

#include <gtest/gtest.h>

namespace corvel::gui {
namespace {

TEST(SystemVersion, NamesTheFamilyAsDebuggingReportsIt) {
    EXPECT_EQ(DescribeSystem({SystemFamily::Windows95, 4, 0}), "Win95 or later detected\n");
    EXPECT_EQ(DescribeSystem({SystemFamily::Windows95, 4, 10}), "Win95 or later detected\nWin98 or later detected\n");
    EXPECT_EQ(DescribeSystem({SystemFamily::WindowsNT, 10, 0}), "WinNT detected\n");
    // An NT system this old gets an empty text, so callers cannot count on a line.
    EXPECT_EQ(DescribeSystem({SystemFamily::WindowsNT, 3, 51}), "");
    EXPECT_FALSE(HasProcessTimes({SystemFamily::Windows95, 4, 90}));
    EXPECT_TRUE(HasProcessTimes({SystemFamily::WindowsNT, 4, 0}));
}

}  // namespace
}  // namespace corvel::gui
