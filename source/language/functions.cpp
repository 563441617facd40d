/*
 * Reads a function declaration and registers the compiled result. The first word of the body
 * selects its kind: an expression is built into a tree and compiled, while the other kinds become
 * a call to a numbered routine, mostly with private data such as a transform, spline or pigment.
 * The signature is made before anything else is read, so that it records where the declaration
 * stands. Blocks and inline functions take the expression path only and have no parameter list.
 */
#include "language/functions.h"

#include <span>
#include <utility>
#include <vector>

#include "base/experimental.h"
#include "function/compiler.h"
#include "function/function_entry.h"
#include "language/function_expressions.h"
#include "language/parsing.h"
#include "language/splines.h"
#include "language/statements/pattern_statements.h"
#include "language/statements/texture_statements.h"
#include "language/statements/transform_statements.h"
#include "math/numeric.h"

namespace corvel {
namespace {

using Parameters = std::span<const std::string>;

// How many values a transform function and a pigment function deliver.
constexpr int point_size = 3;
constexpr int colour_size = 5;

FunctionSignature declared_here(const std::string& name) {
    return {
        .name = name, .file = current_token.file_name ? current_token.file_name : "", .line = current_token.line + 1};
}

// Commas between the names are optional.
std::vector<std::string> Read_Function_Parameters() {
    std::vector<std::string> names;
    if (!Accept(TokenId::LeftParen)) return names;
    do {
        if (!Is_Variable_Name(Next_Word())) Report_Expected_Text("parameter identifier");
        names.emplace_back(current_token.text);
        Skip_Optional_Comma();
    } while (Peek_Word() != TokenId::RightParen && names.size() < max_function_parameters);
    Expect(TokenId::RightParen);
    return names;
}

FunctionID read_expression_body(const FunctionSignature& signature, Parameters parameters) {
    return Register_Function(Compile_Function(signature, parameters, Build_Function_Tree(signature.name)));
}

// The signature is a copy, so the return size can be filled in for this kind of function; 0 makes
// it a float function. The data is registered along with the function.
FunctionID routine_function(FunctionSignature signature, int number, int return_size, PrivateData data) {
    signature.return_size = return_size;
    return Register_Function(Compile_Routine(std::move(signature), number), std::move(data));
}

FunctionID read_internal_body(const FunctionSignature& signature) {
    Expect(TokenId::LeftParen);
    // Only a bare number is accepted, neither a sign nor an expression.
    if (Next_Word() != TokenId::FloatConstant) Report_Expected_Text("internal function identifier");
    const int number = Saturate_To_Int(current_token.value);
    Expect(TokenId::RightParen);
    return routine_function(signature, number, 0, {});
}

FunctionID read_spline_body(const FunctionSignature& signature) {
    Note_Experimental(Experimental::Spline);
    Expect_Open_Brace();
    Spline spline = Read_Spline();
    Expect_Close_Brace();
    // Read before the call because the order in which arguments are evaluated is not fixed: the
    // spline could already have been moved from.
    const int return_size = spline.term_count;
    return routine_function(signature, spline_function, return_size, std::move(spline));
}

// `parse` reads what stands between the braces. Post_Pigment must wait until the pigment is
// complete, and the caller then gets it as const.
template <typename Parse>
Shared<const Pigment> read_pigment(Parse parse) {
    const Shared<Pigment> pigment = Make_Shared<Pigment>("pigment");
    Expect_Open_Brace();
    parse(*pigment);
    Expect_Close_Brace();
    Post_Pigment(*pigment);
    return pigment;
}

// A leading string literal means nothing; two would name a library and a routine in it.
void skip_string_literal() {
    // A literal without a comma after it is dropped and the expression follows. After a comma,
    // both outcomes are errors.
    if (!Accept(TokenId::StringLiteral) || !Accept(TokenId::Comma)) return;
    if (Next_Word() != TokenId::StringLiteral) Report_Expected_Text("valid function expression");
    Report_Error("External functions are not supported.");
}

FunctionID read_body(const FunctionSignature& signature, Parameters parameters) {
    // Called before the body is read, so the error comes ahead of any in the body. Internal
    // functions do not use it: their parameter list is accepted, but not passed on.
    const auto refuse_parameters = [&](const char* kind) {
        if (!parameters.empty()) Report_Error("Function parameters for %s functions are not allowed.", kind);
    };
    switch (Next_Word()) {
        case TokenId::Internal: return read_internal_body(signature);
        case TokenId::Transform:
            refuse_parameters("transform");
            return routine_function(signature, transform_function, point_size, Parse_Transform_Statement());
        case TokenId::Spline: refuse_parameters("spline"); return read_spline_body(signature);
        case TokenId::Pigment:
            refuse_parameters("pigment");
            return routine_function(signature, pigment_function, colour_size, read_pigment(Parse_Pigment_Statement));
        case TokenId::Pattern:
            refuse_parameters("pattern");
            return routine_function(signature, pattern_function, 0, read_pigment(Parse_Pattern_Function));
        default:
            // The word already belongs to the expression, so it has to go back before the
            // expression reader starts.
            Push_Back_Token();
            skip_string_literal();
            return read_expression_body(signature, parameters);
    }
}

}  // namespace

FunctionID Read_Declared_Function(const std::string& name) {
    const FunctionSignature signature = declared_here(name);
    const std::vector<std::string> parameters = Read_Function_Parameters();
    Expect_Open_Brace();
    FunctionID function = read_body(signature, parameters);
    Expect_Close_Brace();
    return function;
}

FunctionID Read_Function_Block() {
    Expect_Open_Brace();
    FunctionID function = Read_Function_Inline();
    Expect_Close_Brace();
    return function;
}

FunctionID Read_Function_Inline() {
    return read_expression_body(declared_here(""), {});
}

}  // namespace corvel
