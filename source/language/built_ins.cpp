/*
 * Evaluates numeric and vector functions while the scene is being parsed: a reader takes its
 * arguments from the token stream and returns the finished value. Read_Float_Function first looks
 * for a function of one number, then falls to a switch of constants, settings and readers;
 * Read_Vector_Function and Read_Call serve vectors and what a scene declares. Reading moves the
 * input forward, so arguments must be read in written order and an earlier one stored before the
 * next. Random number generators persist between calls until Free_Random_Generators.
 */
#include "language/built_ins.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "base/file_location.h"
#include "function/function.h"
#include "function/spline.h"
#include "language/arrays.h"
#include "language/conditionals.h"
#include "language/lexer.h"
#include "language/object_queries.h"
#include "language/parsing.h"
#include "math/numeric.h"
#include "math/special_functions.h"
#include "math/transform.h"
#include "options/animation.h"
#include "scene/frame.h"
#include "surface/noise.h"

namespace corvel {
namespace {

// The current state of each generator. A scene holds just the index that `seed` returned, so
// entries are appended and not removed singly, which keeps earlier indices valid.
Array<std::uint32_t> random_generators;

template <typename Reader>
auto in_parentheses(Reader read) {
    Expect(TokenId::LeftParen);
    // The reader must stop just before the closing parenthesis. Its result is kept by value, so it
    // does not hang on the token that the next Expect replaces.
    auto result = read();
    Expect(TokenId::RightParen);
    return result;
}

// An argument that another follows.
template <typename Reader>
auto before_comma(Reader read) {
    auto result = read();
    // An argument after which the caller itself tests for a comma must not be read this way, as
    // `if_zero` in read_select shows.
    Skip_Optional_Comma();
    return result;
}

std::u16string read_string() {
    return Read_String_Expression();
}

std::string read_c_string() {
    return Read_C_String();
}

double new_generator(double seed) {
    random_generators.push_back(static_cast<std::uint32_t>(Wrap_To_Int32(seed)));
    return static_cast<double>(random_generators.size() - 1);
}

double next_random(double index) {
    // The index is truncated, so -0.5 means generator 0. With no generators, -0.5 would still lie
    // between -1 and the size of 0, hence the separate test for emptiness. NaN fails the
    // comparisons and is rejected too.
    if (!(index > -1.0 && index < static_cast<double>(random_generators.size())) || random_generators.empty()) {
        Report_Error("Illegal random number generator.");
    }
    std::uint32_t& generator = random_generators[static_cast<std::size_t>(index)];
    // Unsigned arithmetic wraps at 2^32. A state of 0 becomes 12345, which gives a result of about
    // 0.0000029.
    generator = generator * 1812433253U + 12345U;
    return generator * (1.0 / 4294967295.0);
}

// Rounding can push an argument slightly past 1, where acos and asin would give NaN. A value such
// as 1.0000001 draws a warning and is then taken as 1.
double within_unit_range(double x, const char* function) {
    if (std::abs(x) > 1.0) Report_Warning(0, "Domain error in %s.", function);
    return std::clamp(x, -1.0, 1.0);
}

double positive(double x, const char* function) {
    // Zero is refused along with negative numbers, since its logarithm is infinite.
    if (x <= 0.0) Report_Error("%s of negative number %lf", function, x);
    return x;
}

double square_root(double x) {
    if (x < 0.0) Report_Error("sqrt of negative number %lf", x);
    return std::sqrt(x);
}

using UnaryFunction = double (*)(double);

// Null for a word that is not a function of one number, which sends Read_Float_Function on to its
// own switch. The lambdas capture nothing, so they convert to plain function pointers.
UnaryFunction unary_function(TokenId word) {
    switch (word) {
        case TokenId::Abs: return [](double x) { return std::abs(x); };
        case TokenId::Acos: return [](double x) { return std::acos(within_unit_range(x, "acos")); };
        case TokenId::Acosh: return vm_acosh;
        case TokenId::Asin: return [](double x) { return std::asin(within_unit_range(x, "asin")); };
        case TokenId::Asinh: return vm_asinh;
        case TokenId::Atan: return [](double x) { return std::atan(x); };
        case TokenId::Atanh: return vm_atanh;
        case TokenId::Ceil: return [](double x) { return std::ceil(x); };
        case TokenId::Cos: return [](double x) { return std::cos(x); };
        case TokenId::Cosh: return [](double x) { return std::cosh(x); };
        case TokenId::Degrees: return Degrees;
        case TokenId::Exp: return [](double x) { return std::exp(x); };
        case TokenId::Floor: return [](double x) { return std::floor(x); };
        case TokenId::Int: return [](double x) { return std::trunc(x) + 0.0; };  // never -0
        case TokenId::Ln: return [](double x) { return std::log(positive(x, "ln")); };
        case TokenId::Log: return [](double x) { return std::log10(positive(x, "log")); };
        case TokenId::Radians: return Radians;
        // The argument is read before the function runs, so in `rand(seed(7))` the generator
        // exists by the time it is looked up.
        case TokenId::Rand: return next_random;
        case TokenId::Seed: return new_generator;
        case TokenId::Sin: return [](double x) { return std::sin(x); };
        case TokenId::Sinh: return [](double x) { return std::sinh(x); };
        case TokenId::Sqrt: return square_root;
        case TokenId::Tan: return [](double x) { return std::tan(x); };
        case TokenId::Tanh: return [](double x) { return std::tanh(x); };
        default: return nullptr;
    }
}

double read_atan2() {
    const auto [y, x] = Two_Floats_In_Parentheses();
    // With both near zero there is no direction to measure, though std::atan2 would return a
    // number without complaint.
    if (std::abs(y) <= epsilon && std::abs(x) <= epsilon) Report_Error("Domain error in atan2!");
    return std::atan2(y, x);
}

double read_div() {
    const auto [dividend, divisor] = Two_Floats_In_Parentheses();
    return Wrap_To_Int32(dividend / divisor);
}

double read_mod() {
    const auto [dividend, divisor] = Two_Floats_In_Parentheses();
    // The result takes the sign of the dividend: -7 and 3 give -1.
    return std::fmod(dividend, divisor);
}

double read_pow() {
    const auto [base, exponent] = Two_Floats_In_Parentheses();
    // std::pow would quietly return 1 for this pair.
    if (base == 0.0 && exponent == 0.0) Report_Error("Domain error.");
    return std::pow(base, exponent);
}

// The functions from here on read what stands between the parentheses.

template <typename Better>
double read_extreme() {
    double best = Read_Float();
    while (Accept(TokenId::Comma)) {
        const double candidate = Read_Float();
        // The comparison is strict, so a tie keeps the earlier value. For max(3, 7, 5), `best`
        // goes from 3 to 7 and stays there.
        if (Better{}(candidate, best)) best = candidate;
    }
    return best;
}

double read_select() {
    const double test = before_comma(Read_Float);
    const double if_negative = before_comma(Read_Float);
    const double if_zero = Read_Float();
    // With three arguments, zero and positive share a result: select(5, 1, 2) gives 2, while
    // select(5, 1, 2, 3) gives 3. Whichever is chosen, all are evaluated, since their text has to
    // be consumed.
    const double if_positive = Accept(TokenId::Comma) ? Read_Float() : if_zero;
    return test > 0.0 ? if_positive : test == 0.0 ? if_zero : if_negative;
}

double read_vdot() {
    const Vector3 first = before_comma(Read_Vector);
    // Only one read may stand inside the call, because C++ does not fix the order in which two
    // arguments are evaluated.
    return Dot(first, Read_Vector());
}

double read_strcmp() {
    const std::u16string first = before_comma(read_string);
    const std::u16string second = read_string();
    // Indexing a string at its size yields a null character, so a shorter second string ends the
    // loop by a mismatch. "abc" against "abd" gives 99 - 100 = -1, "ab" against "a" gives 98, and
    // equal strings give 0.
    std::size_t index = 0;
    while (index < first.size() && first[index] == second[index]) ++index;
    return first[index] - second[index];
}

Shared<SymbolArray> read_array() {
    Expect(TokenId::ArrayIdentifier);
    return current_token.data.as<TokenId::ArrayIdentifier>();
}

double read_dimension_size() {
    const Shared<SymbolArray> array = before_comma(read_array);
    const int dimension = Read_Int();
    // Dimensions count from 1. For sizes 4 and 7, dimension 2 gives 7, while 0 or 3 gives 0
    // instead of an error.
    return dimension >= 1 && dimension <= std::ssize(array->sizes()) ? array->sizes()[dimension - 1] : 0;
}

double read_file_exists() {
    // A missing file is an ordinary answer here, so the search is silent and the comparison
    // becomes 1 or 0.
    return Locate_Open_Input_File(Read_C_String(), FileKind::UserData, IfMissing::Silent) != nullptr;
}

Vector3 read_vaxis_rotate() {
    const Vector3 vector = before_comma(Read_Vector);
    const Vector3 axis = before_comma(Read_Vector);
    const double degrees = Read_Float();
    // An axis of no length gives nothing to turn about, so the vector comes back unchanged. The
    // test waits until the angle has been read, or the closing parenthesis would not be next.
    if (Length(axis) == 0.0) return vector;
    return Transform_Point(vector, Make_Axis_Rotation_Transform(axis, Radians(degrees)));
}

Vector3 read_vcross() {
    const Vector3 first = before_comma(Read_Vector);
    return Cross(first, Read_Vector());
}

Vector3 read_vnormalize() {
    const Vector3 vector = Read_Vector();
    // Scenes from version 3.5 on are told of a zero vector; for older ones it passes in silence
    // and the result is the zero vector.
    if (vector == Vector3{} && language_version >= 350) Report_Possible_Error("Normalizing zero-length vector.");
    return Normalised_Or(vector, {});
}

Vector3 read_vrotate() {
    const Vector3 vector = before_comma(Read_Vector);
    return Transform_Point(vector, Make_Rotation_Transform(Read_Vector()));
}

Vector3 read_vturbulence() {
    constexpr int most_octaves = 10;
    Octaves octaves;
    octaves.lambda = static_cast<float>(before_comma(Read_Float));
    octaves.omega = static_cast<float>(before_comma(Read_Float));
    // Counts outside 1 to 10 move to the nearer limit: 0 becomes 1 and 25 becomes 10.
    octaves.count = std::clamp(before_comma(Read_Int), 1, most_octaves);
    return Vector_Turbulence(Read_Vector(), octaves);
}

// All arguments are read before the function runs, for they may call it too.
ExprValue read_function_call(const FunctionID& function) {
    const FunctionSignature& signature = Function_Signature(function);
    Array<double> arguments(signature.parameter_count);
    for (double& argument : arguments) {
        // The last argument is recognised by its address and read without looking for a comma. A
        // function without parameters does not enter the loop, so back() is not called on an empty
        // array.
        argument = &argument == &arguments.back() ? Read_Float() : before_comma(Read_Float);
    }
    // A return_size of 0 still means one term.
    return {Call_Function(function, arguments), std::max(signature.return_size, 1)};
}

SplineType read_spline_type() {
    switch (Next_Word()) {
        case TokenId::LinearSpline: return SplineType::Linear;
        case TokenId::QuadraticSpline: return SplineType::Quadratic;
        case TokenId::NaturalSpline: return SplineType::Natural;
        case TokenId::CubicSpline: return SplineType::Cubic;
        default: Report_Error("linear_spline, quadratic_spline, natural_spline, or cubic_spline expected.");
    }
}

ExprValue read_spline_call(const Spline& spline) {
    const double parameter = Read_Float();
    // A type named in the call holds for this evaluation alone; the spline keeps its own.
    const SplineType type = Accept(TokenId::Comma) ? read_spline_type() : spline.type;
    return {Evaluate_Spline(spline, parameter, type), spline.term_count};
}

ExprValue read_call_arguments(const Value& callee) {
    switch (callee.kind()) {
        case TokenId::SplineIdentifier: return read_spline_call(*callee.as<TokenId::SplineIdentifier>());
        case TokenId::FunctionIdentifier: return read_function_call(callee.as<TokenId::FunctionIdentifier>());
        // The callee must be of one of these three kinds, for whatever is left is taken as a
        // vector function.
        default: return read_function_call(callee.as<TokenId::VectorFunctionIdentifier>());
    }
}

}  // namespace

double Read_Float_Function(TokenId word) {
    // A word listed in unary_function does not reach the switch below, so the two must not share
    // words.
    if (const UnaryFunction function = unary_function(word)) return function(Float_In_Parentheses());

    switch (word) {
        case TokenId::False:
        case TokenId::No:
        case TokenId::Off: return 0.0;
        case TokenId::On:
        case TokenId::True:
        case TokenId::Yes: return 1.0;
        case TokenId::Pi: return pi;

        case TokenId::Clock: return animation.clock;
        case TokenId::ClockDelta: return animation.clock_step;
        case TokenId::ClockOn: return animation.active;
        case TokenId::FinalClock: return animation.final_clock;
        case TokenId::FinalFrame: return animation.final_frame;
        case TokenId::FrameNumber: return animation.current_frame;
        case TokenId::ImageHeight: return frame.screen_height;
        case TokenId::ImageWidth: return frame.eye_width;
        case TokenId::InitialClock: return animation.initial_clock;
        case TokenId::InitialFrame: return animation.initial_frame;
        case TokenId::Version: return language_version * 0.01;

        case TokenId::Atan2: return read_atan2();
        case TokenId::Div: return read_div();
        case TokenId::Max: return in_parentheses(read_extreme<std::greater<>>);
        case TokenId::Min: return in_parentheses(read_extreme<std::less<>>);
        case TokenId::Mod: return read_mod();
        case TokenId::Pow: return read_pow();
        case TokenId::Select: return in_parentheses(read_select);
        case TokenId::Vdot: return in_parentheses(read_vdot);
        case TokenId::Vlength: return Length(in_parentheses(Read_Vector));

        // The first UTF-16 code unit, so a character that needs a surrogate pair gives just its
        // first half.
        case TokenId::Asc: return in_parentheses(read_string)[0];
        case TokenId::FileExists: return in_parentheses(read_file_exists);
        case TokenId::Strcmp: return in_parentheses(read_strcmp);
        case TokenId::Strlen: return static_cast<double>(in_parentheses(read_string).size());
        case TokenId::Val: return Leading_Number(in_parentheses(read_c_string));

        // Test_Identifier_Defined takes both parentheses itself, so it is not wrapped.
        case TokenId::Defined: return Test_Identifier_Defined();
        case TokenId::Dimensions: return static_cast<double>(in_parentheses(read_array)->sizes().size());
        case TokenId::DimensionSize: return in_parentheses(read_dimension_size);
        case TokenId::Inside: return in_parentheses(Read_Inside_Query);

        // `sum` and `prod` have a meaning only in user functions.
        default: Report_Expected_Text("numeric expression");
    }
}

Vector3 Read_Vector_Function(TokenId word) {
    switch (word) {
        case TokenId::X: return {1.0, 0.0, 0.0};
        case TokenId::Y: return {0.0, 1.0, 0.0};
        case TokenId::Z: return {0.0, 0.0, 1.0};
        case TokenId::MaxExtent: return in_parentheses(Read_Extent_Query).upper;
        case TokenId::MinExtent: return in_parentheses(Read_Extent_Query).lower;
        case TokenId::Trace: return in_parentheses(Read_Trace_Query);
        case TokenId::VaxisRotate: return in_parentheses(read_vaxis_rotate);
        case TokenId::Vcross: return in_parentheses(read_vcross);
        case TokenId::Vnormalize: return in_parentheses(read_vnormalize);
        case TokenId::Vrotate: return in_parentheses(read_vrotate);
        case TokenId::Vturbulence: return in_parentheses(read_vturbulence);
        default: Report_Expected_Text("numeric expression");
    }
}

ExprValue Read_Call(const Value& callee) {
    return in_parentheses([&callee] { return read_call_arguments(callee); });
}

void Free_Random_Generators() {
    // Later calls of `seed` number from 0 again, so an index from before must not be used.
    random_generators = Array<std::uint32_t>();
}

}  // namespace corvel
