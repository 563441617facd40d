#include "base/number_text.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "base/outside_calls.h"
#include "base/text.h"

namespace corvel {
namespace {

// Far beyond the exponent of any type, and far from overflowing when the digits' own power is added.
constexpr long long exponent_limit = 1'000'000'000'000'000;

// Of a decimal number with a digit other than zero: the power of ten of that first digit, such as 2 for "123.4" and
// -2 for "0.012e0".
long long leading_power(std::string_view text) {
    std::size_t at = 0;
    const auto ahead = [&](auto accepts) { return at < text.size() && accepts(text[at]); };
    const auto is = [](char wanted) { return [wanted](char c) { return c == wanted; }; };

    long long power = -1;
    for (; ahead(Is_Digit); ++at) {
        if (power >= 0 || text[at] != '0') ++power;
    }
    if (ahead(is('.'))) {
        ++at;
        for (; power < 0 && ahead(is('0')); ++at) --power;
        while (ahead(Is_Digit)) ++at;
    }
    if (ahead([](char c) { return c == 'e' || c == 'E'; })) {
        ++at;
        const bool negative = ahead(is('-'));
        if (ahead([](char c) { return c == '-' || c == '+'; })) ++at;
        long long exponent = 0;
        for (; ahead(Is_Digit); ++at) exponent = std::min(exponent * 10 + (text[at] - '0'), exponent_limit);
        power += negative ? -exponent : exponent;
    }
    return power;
}

}  // namespace

template <std::floating_point T>
std::from_chars_result Read_Decimal(const char* first, const char* last, T& value) {
    const std::from_chars_result result = std::from_chars(first, last, value);
    if (result.ec == std::errc::result_out_of_range) {
        const std::string_view text(first, result.ptr);
        const bool negative = text.starts_with('-');
        const T magnitude =
            leading_power(text.substr(negative ? 1 : 0)) >= 0 ? std::numeric_limits<T>::infinity() : T{};
        value = negative ? -magnitude : magnitude;
    }
    return result;
}

template std::from_chars_result Read_Decimal(const char*, const char*, float&);
template std::from_chars_result Read_Decimal(const char*, const char*, double&);

double C_Strtod(const char* text, char** end) {
    const OutsideCall outside;
    return std::strtod(text, end);
}

unsigned long C_Strtoul(const char* text, char** end, int base) {
    const OutsideCall outside;
    return std::strtoul(text, end, base);
}

}  // namespace corvel
