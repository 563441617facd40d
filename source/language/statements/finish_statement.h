// The `finish` statement, and those of its items that old textures and interiors take as well.
#pragma once

#include "language/token_id.h"
#include "surface/finish.h"

namespace corvel {

// Reads the braces. An identifier replaces the finish; everything else modifies it.
void Parse_Finish_Statement(Finish& finish);

// Reads the value of `word` if that is one of the finish's plain numbers, and says whether it is.
bool Read_Finish_Number(TokenId word, Finish& finish);

// Values that have since moved to the interior or lost their meaning; each comes with a warning.
double Read_Outdated_Ior();
double Read_Outdated_Refraction();

// Makes the least and the greatest reflection the same.
void Set_Plain_Reflection(Finish& finish, const Colour& amount);

}  // namespace corvel
