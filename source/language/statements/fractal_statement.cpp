/*
 * Reads a four-component parameter and then a list of keys into a JuliaSet, from which the fractal
 * object is created. Keys may come in any order, and a repeated key overrides the earlier one. The
 * first word that is no key is pushed back and left for the modifiers, which are read before the
 * final setup.
 */
#include "language/statements/fractal_statement.h"

#include <algorithm>
#include <cmath>

#include "geometry/shapes/julia_fractal.h"
#include "language/parsing.h"
#include "language/statements/object_modifiers.h"
#include "math/numeric.h"

namespace corvel {
namespace {

struct FunctionKeyword {
    TokenId keyword;
    FractalFunctionType type;
};

using enum FractalFunctionType;
constexpr FunctionKeyword function_keywords[] = {
    {TokenId::Exp, Exp},     {TokenId::Ln, Ln},       {TokenId::Sin, Sin},
    {TokenId::Asin, Asin},   {TokenId::Cos, Cos},     {TokenId::Acos, Acos},
    {TokenId::Tan, Tan},     {TokenId::Atan, Atan},   {TokenId::Sinh, Sinh},
    {TokenId::Asinh, Asinh}, {TokenId::Cosh, Cosh},   {TokenId::Acosh, Acosh},
    {TokenId::Tanh, Tanh},   {TokenId::Atanh, Atanh}, {TokenId::Pwr, Pwr},
    {TokenId::Sqr, Sqr},     {TokenId::Cube, Cube},   {TokenId::Reciprocal, Reciprocal},
};

// Works on the word just read.
bool read_function_type(JuliaSet& set) {
    // read_key has already fetched the word through Next_Word, so the lookup uses current_token
    // and reads nothing more.
    const auto* entry = std::ranges::find(function_keywords, current_token.word_id, &FunctionKeyword::keyword);
    if (entry == std::end(function_keywords)) {
        // A float function missing from the table is reported as an error; another unknown word
        // just ends the key list.
        if (current_token.id == TokenId::FloatFunction) Report_Expected_Text("fractal keyword");
        Push_Back_Token();
        return false;
    }
    set.function_type = entry->type;
    // Among the functions, just `pwr` takes arguments: the real and imaginary parts of its
    // exponent.
    if (entry->type == Pwr) {
        const auto [real, imaginary] = Two_Floats_In_Parentheses();
        set.exponent = {real, imaginary};
    }
    return true;
}

void read_slice(JuliaSet& set) {
    const Vector4 normal = Read_Vector4();
    Skip_Optional_Comma();
    set.slice_distance = Read_Float();
    // Both tests look at the normal as written, before scaling. The negated form of the first also
    // rejects a NaN, and it guards the division by the length below.
    if (!(Dot(normal, normal) >= epsilon)) Report_Error("Slice vector is zero.");
    if (std::abs(normal.t) < epsilon) Report_Error("Slice t component is zero.");
    const double length = std::sqrt(Dot(normal, normal));
    // Scales the normal to unit length: <0, 0, 0, 2> has length 2 and becomes <0, 0, 0, 1>. The
    // distance is kept as read.
    set.slice = {normal.x / length, normal.y / length, normal.z / length, normal.t / length};
}

// False, with the token pushed back, at the first word that is no key of a fractal.
bool read_key(JuliaSet& set) {
    switch (Next_Word()) {
        case TokenId::Quaternion: set.algebra = FractalAlgebra::Quaternion; break;
        case TokenId::Hypercomplex: set.algebra = FractalAlgebra::Hypercomplex; break;
        case TokenId::MaxIteration: set.iterations = std::max(1, Read_Int()); break;
        // A precision of 20 gives a step of 0.05. Values below 1 count as 1, so the step never
        // exceeds 1 and zero is not divided by.
        case TokenId::Precision: set.step = 1.0 / std::max(1.0, Read_Float()); break;
        case TokenId::Slice: read_slice(set); break;
        default: return read_function_type(set);
    }
    return true;
}

}  // namespace

ObjectPtr Parse_Julia_Fractal_Statement() {
    JuliaSet set;
    set.parameter = Read_Vector4();
    while (read_key(set)) {
    }
    Owned<JuliaFractal> fractal = Create_Julia_Fractal(set);
    Parse_Object_Modifiers(*fractal);
    // Runs after the modifiers, so the setup works on the object as they left it.
    Setup_Julia_Fractal(*fractal);
    return fractal;
}

}  // namespace corvel
