/*
 * Formats into a buffer on the stack first, and allocates a string of the exact length for a
 * second pass only when the text is too long for it.
 */
#include "base/printf_format.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "base/outside_calls.h"

namespace corvel {

std::string String_Vprintf(const char* format, std::va_list arguments) {
    // MinGW's printf takes locks of its own to format a floating-point number.
    const OutsideCall outside;
    std::va_list first_try;
    // vsnprintf uses up the list it is given, so the first pass gets a copy and the second still
    // has the original.
    va_copy(first_try, arguments);
    std::array<char, 256> short_text;
    const int result = std::vsnprintf(short_text.data(), short_text.size(), format, first_try);
    va_end(first_try);

    // A negative result, which reports a failure, becomes length 0 and so an empty string.
    const auto length = static_cast<std::size_t>(std::max(result, 0));
    // The terminator needs a place too: 255 characters fit, 256 take the second pass.
    if (length < short_text.size()) return {short_text.data(), length};
    std::string text(length, '\0');
    std::vsnprintf(text.data(), length + 1, format, arguments);
    return text;
}

}  // namespace corvel
