/*
 * Texts at and beyond the limits of double and float are read by `Read_Decimal` and by the C
 * library, and the two results must agree in every bit.
 */
#include "base/number_text.h"

#include <bit>
#include <cstdlib>
#include <cstring>

#include "support/harness.h"

namespace corvel::test {
namespace {

// The C library's strtod and strtof are the measure, to the last bit and the sign of zero.
TEST(NumberText, ReadsBeyondTheRangeAsTheCLibraryDoes) {
    // Several sit on an edge: 1.7976931348623157e308 is the largest double and the text before it
    // rounds to infinity; 2.4703282292062328e-324 rounds up to the smallest double and the text
    // after it down to zero. The last five are in a double's range and test the limits of float.
    const char* const texts[] = {
        "1e400",
        "-1e400",
        "1e-400",
        "-1e-400",
        "1.7976931348623159e308",
        "1.7976931348623157e308",
        "2.4703282292062328e-324",
        "2.4703282292062327e-324",
        "0.0000001e-320",
        "1000e-330",
        "0.00001e313",
        "123456789e300",
        "0.000000000000000000000000000000000000000000000000001e360",
        "1e99999999999999999999999",
        "1e-99999999999999999999999",
        "-0.5e-99999999999999999999999",
        "1e39",
        "3.5e38",
        "1e-46",
        "-8e-46",
        "2e-45",
    };
    for (const char* text : texts) {
        const char* const end = text + std::strlen(text);
        double wide = 0.0;
        const std::from_chars_result result = Read_Decimal(text, end, wide);
        EXPECT_EQ(result.ptr, end) << text;
        // Comparing bits tells -0.0 from 0.0, which `==` would not: `-1e-400` must give the
        // negative zero.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(wide), std::bit_cast<std::uint64_t>(std::strtod(text, nullptr))) << text;
        // Unlike `std::from_chars`, which leaves the value alone when out of range, this one
        // reports the error and still stores the zero or infinity.
        EXPECT_EQ(result.ec == std::errc::result_out_of_range, wide == 0.0 || std::isinf(wide)) << text;

        float narrow = 0.0F;
        Read_Decimal(text, end, narrow);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(narrow), std::bit_cast<std::uint32_t>(std::strtof(text, nullptr)))
            << text;
    }
}

}  // namespace
}  // namespace corvel::test
