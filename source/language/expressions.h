// Reads numeric expressions, evaluating them on the way: floats, vectors of two to five terms and colours.
#pragma once

#include <array>
#include <optional>
#include <utility>

#include "language/token_id.h"
#include "math/colour.h"
#include "math/vector.h"

namespace corvel {

inline constexpr int max_terms = 5;

// One term is a float, two a uv vector, three a vector, five a colour. Terms beyond the count are 0.
struct ExprValue {
    std::array<double, max_terms> terms{};
    int count = 1;
};

// These take a token's category (`Peek_Token().id`).
bool Starts_Float(TokenId id);       // a float word, a sign, '!', '(' or a function identifier
bool Starts_Colour(TokenId id);      // `colour`, a colour keyword or a colour identifier
bool Starts_Expression(TokenId id);  // any of those, an identifier of a value, a vector word, '<', `u` or `v`

// Comparisons and the logical and conditional operators need parentheses around them in all of these.
double Read_Float();
UVVector Read_UV_Vector();
Vector3 Read_Vector();
Vector4 Read_Vector4();
Vector3 Read_Scale_Vector();  // a factor of 0 becomes 1, with a warning
ExprValue Read_Any_Expression();

// A float truncated toward zero, and held within the range of int.
int Read_Int();

double Read_Optional_Float(double if_absent);
std::optional<Vector3> Read_Optional_Vector();

// The optional value after a keyword such as `hollow`: on when absent or above 0.
bool Read_Switch();

double Float_In_Parentheses();
std::pair<double, double> Two_Floats_In_Parentheses();

// An expression in which every operator is allowed. A float result is copied into the wanted number of terms; a
// shorter vector is padded with zeros, a longer one keeps its count.
ExprValue Evaluate_Condition(int wanted_count);

// For declarations, in which an identifier by itself stands for the thing it names and a function need not be called:
// reads any expression, but gives nothing if it is no more than one identifier.
std::optional<ExprValue> Read_Expression_Or_Identifier();

Colour Read_Colour();

// The five terms, in the order red, green, blue, filter, transmit.
Colour To_Colour(const ExprValue& value);

}  // namespace corvel
