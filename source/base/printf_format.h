// Lets the compiler check the arguments of a function that formats like printf: C99's printf, on every platform.
#pragma once

#if defined(__MINGW32__)
#define CORVEL_PRINTF(format_index) __attribute__((format(gnu_printf, format_index, (format_index) + 1)))
#else
#define CORVEL_PRINTF(format_index) __attribute__((format(printf, format_index, (format_index) + 1)))
#endif
