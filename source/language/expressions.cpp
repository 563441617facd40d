// A recursive-descent reader, from the loosest operators to the tightest: condition, relation, sum, product, factor.
// Each level is told how many terms its caller wants, and a float is copied into that many.
#include "language/expressions.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "language/built_ins.h"
#include "language/conditionals.h"
#include "language/parsing.h"
#include "language/tokenizer.h"
#include "math/numeric.h"

namespace corvel {
namespace {

// Whether the expression being read is the whole value of a declaration.
bool reading_declared_value = false;

// Never shortens a value. Widened to three terms, the float 2 becomes <2, 2, 2>, but a UV
// identifier <1, 2> becomes <1, 2, 0>: only a single term is copied, and longer values just have
// their count raised.
void widen(ExprValue& value, int count) {
    if (value.count >= count) return;
    if (value.count == 1) std::fill_n(value.terms.begin(), count, value.terms[0]);
    value.count = count;
}

ExprValue broadcast(double number, int count) {
    ExprValue value{{number}};
    widen(value, count);
    return value;
}

// With five terms wanted, <1, 2, 3> counts as five, the last two being zero.
ExprValue from_vector(const Vector3& vector, int wanted) {
    return {{vector.x, vector.y, vector.z}, std::max(wanted, 3)};
}

// Both sides are brought to the longer count first, so 2 * <1, 2, 3> gives <2, 4, 6>. The right
// side is a copy and may be widened freely.
template <typename Operation>
void combine(ExprValue& left, ExprValue right, Operation operation) {
    widen(left, right.count);
    widen(right, left.count);
    for (int index = 0; index < left.count; ++index) {
        left.terms[index] = operation(left.terms[index], right.terms[index]);
    }
}

template <typename Operation>
ExprValue each_term(ExprValue value, Operation operation) {
    for (int index = 0; index < value.count; ++index) value.terms[index] = operation(value.terms[index]);
    return value;
}

// Anything within epsilon of zero is false, so small rounding errors do not turn a condition true.
bool is_true(double term) {
    return std::abs(term) > epsilon;
}

double as_float(const ExprValue& value) {
    if (value.count > 1) Report_Error("Float expected but vector or color expression found.");
    return value.terms[0];
}

ExprValue evaluate_condition(int wanted);
ExprValue evaluate_factor(int wanted);

// After the '<'.
ExprValue evaluate_vector_literal() {
    if (const std::optional<ExprValue> plain = Accept_Plain_Vector()) return *plain;

    ExprValue vector{.count = 0};
    // Two terms are compulsory: Read_Float reports an error if either is missing. After that the
    // loop goes on while something that starts an expression follows.
    while (vector.count < 2 || Starts_Expression(Peek_Token().id)) {
        const double term = Read_Float();
        vector.count = std::min(vector.count + 1, max_terms);  // further terms replace the fifth
        vector.terms[vector.count - 1] = term;
        // No comma is skipped once the count is full, so a comma after the fifth term ends the
        // loop and fails at the '>', while a sixth term without a comma is read and replaces the
        // fifth.
        if (vector.count < max_terms) Skip_Optional_Comma();
    }
    Expect(TokenId::RightAngle);
    return vector;
}

[[noreturn]] void report_incomplete_call() {
    Report_Error("Identifier expected, incomplete function call or spline call found instead.");
}

bool is_callable(TokenId kind) {
    return kind == TokenId::FunctionIdentifier || kind == TokenId::VectorFunctionIdentifier ||
           kind == TokenId::SplineIdentifier;
}

// Has to agree with the switch in evaluate_identifier, which treats any kind it does not list as a
// call.
bool is_operand(TokenId kind) {
    return kind == TokenId::FloatIdentifier || kind == TokenId::UvVectorIdentifier ||
           kind == TokenId::VectorIdentifier || kind == TokenId::Vector4Identifier ||
           kind == TokenId::ColourIdentifier || is_callable(kind);
}

// Takes its own hold on the function or spline, since the arguments replace the token and may even undefine it.
ExprValue evaluate_call(const Value callee, int wanted) {  // NOLINT(performance-unnecessary-value-param)
    // In a declared value, a function or spline name without its arguments is refused here, for
    // example after an operator. A name that stands alone does not get this far, as
    // Read_Expression_Or_Identifier returns early for it.
    if (reading_declared_value && Peek_Word() != TokenId::LeftParen) report_incomplete_call();
    const ExprValue result = Read_Call(callee);
    return result.count == 1 ? broadcast(result.terms[0], wanted) : result;
}

// Floats and vectors are brought to the wanted count at once. The other stored kinds keep their
// own, and combine or evaluate_condition widens them later if needed.
ExprValue evaluate_identifier(const Value& value, int wanted) {
    switch (value.kind()) {
        case TokenId::FloatIdentifier: return broadcast(value.as<TokenId::FloatIdentifier>(), wanted);
        case TokenId::VectorIdentifier: return from_vector(value.as<TokenId::VectorIdentifier>(), wanted);
        case TokenId::UvVectorIdentifier: {
            const UVVector& vector = value.as<TokenId::UvVectorIdentifier>();
            return {{vector.u, vector.v}, 2};
        }
        case TokenId::Vector4Identifier: {
            const Vector4& vector = value.as<TokenId::Vector4Identifier>();
            return {{vector.x, vector.y, vector.z, vector.t}, 4};
        }
        case TokenId::ColourIdentifier: {
            const Colour& colour = value.as<TokenId::ColourIdentifier>();
            return {{colour.red, colour.green, colour.blue, colour.filter, colour.transmit}, 5};
        }
        default: return evaluate_call(value, wanted);
    }
}

// An operand that starts with the current token and is not a plain number.
ExprValue evaluate_operand(int wanted) {
    // The word names the exact function, which the readers below need; current_token.id gives only
    // the group it belongs to.
    const TokenId word = current_token.word_id;
    if (is_operand(word)) return evaluate_identifier(current_token.data, wanted);

    switch (current_token.id) {
        case TokenId::FloatFunction: return broadcast(Read_Float_Function(word), wanted);
        case TokenId::VectorFunction: return from_vector(Read_Vector_Function(word), wanted);
        case TokenId::LeftAngle: return evaluate_vector_literal();
        case TokenId::U: return {{1.0, 0.0}, 2};
        case TokenId::V: return {{0.0, 1.0}, 2};
        case TokenId::T: return {{0.0, 0.0, 0.0, 1.0}, 4};
        case TokenId::LeftParen: {
            // Parentheses start again at the loosest level. Within an ordinary value, this is how
            // comparisons, logic and '?' come to be allowed.
            const ExprValue value = evaluate_condition(wanted);
            Expect(TokenId::RightParen);
            return value;
        }
        default: Report_Expected_Text("numeric expression");
    }
}

// Coordinates and colour components share positions, so .x and .red both give term 0, and .t and
// .filter both give term 3. The token's group only picks the error message.
int member_index(const Token& member) {
    switch (member.word_id) {
        case TokenId::X:
        case TokenId::U:
        case TokenId::Red: return 0;
        case TokenId::Y:
        case TokenId::V:
        case TokenId::Green: return 1;
        case TokenId::Z:
        case TokenId::Blue: return 2;
        case TokenId::T:
        case TokenId::Filter: return 3;
        case TokenId::Transmit: return 4;
        default: break;
    }
    if (member.id == TokenId::VectorFunction) Report_Expected_Text("x, y, or z");
    if (member.id == TokenId::ColourKeyword) Report_Expected_Text("red, green, blue, filter, or transmit");
    Report_Expected_Text("x, y, z or color component");
}

// After the period.
double select_member(const ExprValue& value) {
    // Gray is a weighted sum rather than a stored term, so it is handled before the index lookup.
    // The weights add up to 1, so <1, 1, 1> gives 1.
    if (Next_Word() == TokenId::Gray) return 0.297 * value.terms[0] + 0.589 * value.terms[1] + 0.114 * value.terms[2];
    const int index = member_index(current_token);
    // The count is the limit: .z of a two-term UV vector is an error.
    if (index >= value.count) Report_Error("Bad operands for period operator.");
    return value.terms[index];
}

void continue_factor(ExprValue& value, int wanted) {
    // The selected term is a float again and is copied to the wanted count. One period is taken
    // per operand; a second is left for the caller.
    if (Accept(TokenId::Period)) value = broadcast(select_member(value), wanted);
}

// Directives and macros work within an operand even where they are held back after it.
TokenId read_first_word_of_operand() {
    const auto enabled = Enable_Directives();
    // Any run of plus signs in front of an operand is skipped, as it changes nothing.
    while (Next_Word() == TokenId::Plus) {
    }
    return current_token.word_id;
}

ExprValue evaluate_signed_operand(int wanted) {
    const TokenId word = read_first_word_of_operand();
    // A constant needs no further descent, so it returns before the stack check.
    if (word == TokenId::FloatConstant) return broadcast(current_token.value, wanted);

    Check_Stack_Room();
    // The sign applies to a whole factor, so -A.x negates the selected component. '!' works term
    // by term and gives 1 or 0: !<0, 2, 0> is <1, 0, 1>.
    if (word == TokenId::Minus) return each_term(evaluate_factor(wanted), std::negate{});
    if (word == TokenId::Exclamation) return each_term(evaluate_factor(wanted), std::not_fn(is_true));
    // Enabled for the operand alone. The search for a period after it happens in evaluate_factor,
    // under the caller's setting, so directives held back after a value stay held.
    const auto enabled = Enable_Directives();
    return evaluate_operand(wanted);
}

ExprValue evaluate_factor(int wanted) {
    ExprValue value = evaluate_signed_operand(wanted);
    continue_factor(value, wanted);
    return value;
}

// Only an exact zero is caught. The result is then huge_value whatever the dividend, even for a
// zero or negative one, and parsing goes on.
double divide(double dividend, double divisor) {
    if (divisor != 0.0) return dividend / divisor;
    Report_Warning(0, "Divide by zero.");
    return huge_value;
}

// Works on a left side that has already been read, so Read_Expression_Or_Identifier can join in
// after its first operand. Operators group from the left: 12 / 2 / 3 gives 6, then 2. The token
// that ends the run is pushed back for the next level.
void continue_product(ExprValue& left) {
    for (;;) {
        switch (Next_Word()) {
            case TokenId::Star: combine(left, evaluate_factor(left.count), std::multiplies{}); break;
            case TokenId::Slash: combine(left, evaluate_factor(left.count), divide); break;
            default: return Push_Back_Token();
        }
    }
}

ExprValue evaluate_product(int wanted) {
    ExprValue value = evaluate_factor(wanted);
    continue_product(value);
    return value;
}

void continue_sum(ExprValue& left) {
    for (;;) {
        switch (Next_Word()) {
            // The right side is a whole product, so 1 + 2 * 3 adds 6 to 1.
            case TokenId::Plus: combine(left, evaluate_product(left.count), std::plus{}); break;
            case TokenId::Minus: combine(left, evaluate_product(left.count), std::minus{}); break;
            default: return Push_Back_Token();
        }
    }
}

ExprValue evaluate_sum(int wanted) {
    ExprValue value = evaluate_product(wanted);
    continue_sum(value);
    return value;
}

bool nearly_equal(double a, double b) {
    return !is_true(a - b);
}

using Comparison = bool (*)(double, double);

// The equality tests and '<=' and '>=' allow a difference of epsilon, but '<' and '>' do not; for
// two numbers closer than that, a < b and a = b can both be true. A null result tells the caller
// that the token is no comparison.
Comparison comparison_for(TokenId mark) {
    switch (mark) {
        case TokenId::Equals: return nearly_equal;
        case TokenId::NotEqual: return [](double a, double b) { return !nearly_equal(a, b); };
        case TokenId::LeftAngle: return [](double a, double b) { return a < b; };
        case TokenId::RightAngle: return [](double a, double b) { return a > b; };
        case TokenId::LessOrEqual: return [](double a, double b) { return a <= b || std::abs(a - b) <= epsilon; };
        case TokenId::GreaterOrEqual: return [](double a, double b) { return a >= b || std::abs(a - b) <= epsilon; };
        default: return nullptr;
    }
}

// Comparisons chain from the left on results of 1 and 0: 3 > 2 > 1 becomes 1 > 1, which is 0.
// Vectors are compared term by term.
ExprValue evaluate_relation(int wanted) {
    ExprValue left = evaluate_sum(wanted);
    while (const Comparison compare = comparison_for(Next_Word())) combine(left, evaluate_sum(left.count), compare);
    Push_Back_Token();
    return left;
}

// '&' and '|' have the same precedence.
ExprValue evaluate_logical() {
    // One term is asked for whatever the outer caller wants, so that choose_branch can tell a
    // float condition from a vector. Marks apply strictly from the left: 1 | 0 & 0 is (1 | 0) & 0,
    // which is 0. The right side is read in every case, since the input has to move past it.
    ExprValue left = evaluate_relation(1);
    for (;;) {
        if (Accept(TokenId::Ampersand)) {
            combine(left, evaluate_relation(left.count), [](double a, double b) { return is_true(a) && is_true(b); });
        } else if (Accept(TokenId::Bar)) {
            combine(left, evaluate_relation(left.count), [](double a, double b) { return is_true(a) || is_true(b); });
        } else {
            return left;
        }
    }
}

// After the '?'. Both branches are evaluated.
ExprValue choose_branch(const ExprValue& condition, int wanted) {
    // Holds because evaluate_logical leaves a float at one term, even when the branches are to
    // have three.
    if (condition.count != 1) Report_Error("Conditional must evaluate to a float.");
    Check_Stack_Room();
    const ExprValue if_true = evaluate_condition(wanted);
    Expect(TokenId::Colon);
    // Reading a full condition here makes a ? b : c ? d : e group from the right.
    const ExprValue if_false = evaluate_condition(wanted);
    return is_true(condition.terms[0]) ? if_true : if_false;
}

ExprValue evaluate_condition(int wanted) {
    ExprValue value = evaluate_logical();
    if (Accept(TokenId::Question)) value = choose_branch(value, wanted);
    // Brings the result to the wanted count, since a condition was read as a single term and a
    // shorter vector keeps its own count.
    widen(value, wanted);
    return value;
}

// Before version 1.5 a value was a single operand.
bool operators_allowed() {
    return language_version >= 150;
}

// Stops at sums on purpose of the grammar: were comparisons read here, the '>' that closes <1, 2>
// would be taken as an operator after the 2.
ExprValue evaluate_value(int wanted) {
    return operators_allowed() ? evaluate_sum(wanted) : evaluate_factor(wanted);
}

ExprValue read_value(int wanted) {
    // Clears the flag for anything nested, such as terms and arguments, and restores it on return,
    // so that the outer declaration keeps its stricter rule for function names.
    const ScopedValue inner(reading_declared_value, false);
    return evaluate_value(wanted);
}

// Has to list the marks that continue_factor, continue_product and continue_sum accept; a mark
// missing here would make an identifier followed by it count as standing alone.
bool continues_value(TokenId mark) {
    if (mark == TokenId::Period) return true;
    return operators_allowed() &&
           (mark == TokenId::Plus || mark == TokenId::Minus || mark == TokenId::Star || mark == TokenId::Slash);
}

// Only longer values are refused. A two-term value passes where three are wanted and keeps its
// count, so callers read the terms after its own as they stand.
ExprValue read_vector_terms(int count) {
    const ExprValue value = read_value(count);
    if (value.count > count) Report_Error("Vector expected but color expression found.");
    return value;
}

}  // namespace

bool Starts_Float(TokenId id) {
    return id == TokenId::FloatFunction || id == TokenId::Minus || id == TokenId::Plus || id == TokenId::Exclamation ||
           id == TokenId::LeftParen || id == TokenId::FunctionIdentifier;
}

bool Starts_Colour(TokenId id) {
    return id == TokenId::Colour || id == TokenId::ColourKeyword || id == TokenId::ColourIdentifier;
}

// `t` is an operand, yet no value starts with it: `<1, 2 t>` ends after two terms and `#declare A = t;` is refused.
// `+t` and `(t)` are values.
bool Starts_Expression(TokenId id) {
    return Starts_Float(id) || Starts_Colour(id) || is_operand(id) || id == TokenId::VectorFunction ||
           id == TokenId::LeftAngle || id == TokenId::U || id == TokenId::V;
}

double Read_Float() {
    return as_float(read_value(1));
}

UVVector Read_UV_Vector() {
    // A single float fills both terms: 0.5 gives {0.5, 0.5}.
    const ExprValue value = read_value(2);
    if (value.count > 2) Report_Error("UV_Vector expected but vector or color expression found.");
    return {value.terms[0], value.terms[1]};
}

Vector3 Read_Vector() {
    const ExprValue value = read_vector_terms(3);
    return {value.terms[0], value.terms[1], value.terms[2]};
}

Vector4 Read_Vector4() {
    const ExprValue value = read_vector_terms(4);
    return {value.terms[0], value.terms[1], value.terms[2], value.terms[3]};
}

Vector3 Read_Scale_Vector() {
    Vector3 factors = Read_Vector();
    for (const Axis axis : all_axes) {
        // Only an exact zero is replaced: <2, 0, 3> becomes <2, 1, 3> with one warning for Y. A
        // lone float reaches all three axes through Read_Vector.
        if (factors[axis] != 0.0) continue;
        factors[axis] = 1.0;
        Report_Warning(0, "Illegal Value: Scale %c by 0.0. Changed to 1.0.", "XYZ"[axis]);
    }
    return factors;
}

ExprValue Read_Any_Expression() {
    // Asking for one term changes nothing: a float stays single and a vector keeps its own count.
    return read_value(1);
}

int Read_Int() {
    return Saturate_To_Int(Read_Float());
}

double Read_Optional_Float(double if_absent) {
    // Only looks ahead, so when no value starts here the token is left for the caller.
    return Starts_Expression(Peek_Token().id) ? Read_Float() : if_absent;
}

std::optional<Vector3> Read_Optional_Vector() {
    if (!Starts_Expression(Peek_Token().id)) return std::nullopt;
    return Read_Vector();
}

bool Read_Switch() {
    // A switch with no value after it is on; zero or a negative number turns it off.
    return Read_Optional_Float(1.0) > 0.0;
}

double Float_In_Parentheses() {
    Expect(TokenId::LeftParen);
    // Reads a full condition, so a comparison may stand directly inside these parentheses, unlike
    // in Two_Floats_In_Parentheses, where each number is a plain value.
    const double value = as_float(Evaluate_Condition(1));
    Expect(TokenId::RightParen);
    return value;
}

std::pair<double, double> Two_Floats_In_Parentheses() {
    Expect(TokenId::LeftParen);
    const double first = Read_Float();
    Skip_Optional_Comma();
    const double second = Read_Float();
    Expect(TokenId::RightParen);
    return {first, second};
}

ExprValue Evaluate_Condition(int wanted_count) {
    const ScopedValue inner(reading_declared_value, false);
    return evaluate_condition(wanted_count);
}

// An empty result means that an identifier stood alone and has been consumed; the caller must have
// taken what it needs from it beforehand, as read_expression does.
std::optional<ExprValue> Read_Expression_Or_Identifier() {
    const ScopedValue outermost(reading_declared_value, true);
    if (!is_operand(Peek_Word())) return evaluate_value(1);

    // Copied, because the look-ahead on the next line replaces the current token.
    const Value identifier = Next_Token().data;
    // A function or spline counts as called only with a '(' after it; otherwise its name is itself
    // the value.
    const bool called = Peek_Word() == TokenId::LeftParen && is_callable(identifier.kind());
    if (!called && !continues_value(Peek_Word())) return std::nullopt;

    // Directives are enabled only while the identifier or its arguments are evaluated. The lambda
    // ends that before the look-ahead for a period or operator, which has to run under the
    // caller's setting.
    ExprValue value = [&identifier] {
        const auto enabled = Enable_Directives();
        return evaluate_identifier(identifier, 1);
    }();
    continue_factor(value, 1);
    // Picks up where evaluate_sum would be after its first operand, products before sums so that
    // precedence holds. Before version 1.5 only a component selection may follow.
    if (operators_allowed()) {
        continue_product(value);
        continue_sum(value);
    }
    return value;
}

}  // namespace corvel
