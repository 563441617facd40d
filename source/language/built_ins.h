// The built-in functions of numeric expressions, and calls of the functions and splines that a scene declares. Each
// reader starts after the function's name.
#pragma once

#include "language/expressions.h"
#include "language/token_id.h"
#include "language/value.h"

namespace corvel {

double Read_Float_Function(TokenId word);
Vector3 Read_Vector_Function(TokenId word);

// Of a function, a vector function or a spline.
ExprValue Read_Call(const Value& callee);

// Forgets the generators made by `seed`.
void Free_Random_Generators();

}  // namespace corvel
