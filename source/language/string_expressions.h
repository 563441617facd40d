// Reads string expressions. The strings of the scene language are sequences of 16-bit characters.
#pragma once

#include <string>
#include <string_view>

#include "language/token_id.h"

namespace corvel {

// The names of include files keep their backslashes; everywhere else a backslash starts an escape sequence.
enum class Escapes { Interpret, Keep };

bool Starts_String(TokenId id);

std::u16string Read_String_Expression(Escapes escapes = Escapes::Interpret);

// The 8-bit form, for file names and messages.
std::string Read_C_String(Escapes escapes = Escapes::Interpret);

// Decodes the bytes of a literal in the scene's character set.
std::u16string Convert_String_Literal(std::string_view text, Escapes escapes);

// For printing: the sign of a NaN depends on the machine.
double Without_Signed_Nan(double value);

}  // namespace corvel
