// Numbers read from text. The C library's conversions take locks of their own on some systems, so the engine reads
// decimal numbers with its own code, which rounds as correctly as the library's does, and calls the library's only as
// an outside call.
#pragma once

#include <charconv>
#include <concepts>

namespace corvel {

// Reads as std::from_chars does in its general format, except that a number beyond the type's range reads as strtod
// reads it: as an infinity when it is too large and as a zero when it is too small, with its sign. The error is still
// `result_out_of_range` then.
template <std::floating_point T>
std::from_chars_result Read_Decimal(const char* first, const char* last, T& value);

extern template std::from_chars_result Read_Decimal(const char*, const char*, float&);
extern template std::from_chars_result Read_Decimal(const char*, const char*, double&);

// The C library's strtod, for text that needs all that it reads: leading white space, a plus sign, hexadecimal
// numbers, infinities and NaNs. It takes the library's locks, so it runs as an outside call.
double C_Strtod(const char* text, char** end = nullptr);

// The C library's strtoul, likewise.
unsigned long C_Strtoul(const char* text, char** end, int base);

}  // namespace corvel
