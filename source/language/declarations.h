// #declare and #local, and the reader of values of every kind that macro arguments and array initialisers share.
#pragma once

#include <string>

#include "language/expressions.h"
#include "language/symbols.h"
#include "language/value.h"

namespace corvel {

enum class DeclarationForm { Global, Local, WithoutHash };

// Reads the name, the '=' and the value.
void Parse_Declaration(DeclarationForm form);

// An identifier by itself that belongs to the caller's level or a lower one gives its own slot; any other value gets a
// new one. Empty if no value starts here.
Slot Read_Macro_Argument(int caller_level);

// Not set if no value starts here.
Value Read_Array_Initialiser();

// What a missing semicolon is from version 3.5 on; in versions 3.1 to 3.5 it always draws a warning.
enum class Semicolon { Advised, Required };
void Check_Declare_Semicolon(Semicolon need);

// A value that no later change to the original affects.
Value Copy_Identifier_Data(const Value& value);

// A float, a vector or a colour, by the number of terms.
Value Numeric_Value(const ExprValue& value);
Value String_Value(std::u16string text);

}  // namespace corvel
