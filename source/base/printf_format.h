// Lets the compiler check the arguments of a function that formats like printf: C99's printf, on every platform.
#pragma once

#include <cstdarg>
#include <string>

#if defined(__MINGW32__)
#define CORVEL_PRINTF(format_index) __attribute__((format(gnu_printf, format_index, (format_index) + 1)))
#else
#define CORVEL_PRINTF(format_index) __attribute__((format(printf, format_index, (format_index) + 1)))
#endif

// In such a function: declares the string `text` and formats the variable arguments into it. (A macro, because only
// the variadic function itself can reach them.)
#define CORVEL_FORMAT_ARGUMENTS(text, format)                     \
    std::va_list arguments;                                       \
    va_start(arguments, format);                                  \
    std::string text = corvel::String_Vprintf(format, arguments); \
    va_end(arguments)

namespace corvel {

std::string String_Vprintf(const char* format, std::va_list arguments);

}  // namespace corvel
