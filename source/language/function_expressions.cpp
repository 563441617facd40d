/*
 * Turns the tokens of a function body into a syntax tree by recursive descent. Operators are read
 * by precedence: those of equal rank that follow each other become one chain node, whose operands
 * each record the operator before them. Parentheses and call arguments start again at the lowest
 * rank and count as a level of nesting. The token that ends an expression is only peeked at, so it
 * is left for whoever asked for the expression. The finished tree is simplified before it is
 * handed out.
 */
#include "language/function_expressions.h"

#include <algorithm>
#include <array>
#include <utility>

#include "base/experimental.h"
#include "base/scoped_value.h"
#include "function/parser_calls.h"
#include "language/parsing.h"
#include "math/numeric.h"
#include "options/animation.h"

namespace corvel {
namespace {

using Kind = ExprNode::Kind;

// Limits the recursion through parentheses and arguments: 1000 nested pairs are read, the next one
// is refused. Operators need no such count, as each recursive step for them raises the precedence,
// which ends at 5.
constexpr int max_nesting = 1000;

struct BinaryOperator {
    TokenId mark;
    Operator op;
    int precedence;
};

// A higher precedence binds tighter, so `a = b | c < d & e` groups as `(a = b) | ((c < d) & e)`.
// Precedence 0 is kept for the end of an expression, so an operator must have at least 1.
constexpr std::array<BinaryOperator, 12> binary_operators{{
    {TokenId::Bar, Operator::Or, 1},
    {TokenId::Ampersand, Operator::And, 2},
    {TokenId::Equals, Operator::Equal, 3},
    {TokenId::NotEqual, Operator::NotEqual, 3},
    {TokenId::LeftAngle, Operator::Less, 3},
    {TokenId::LessOrEqual, Operator::LessOrEqual, 3},
    {TokenId::RightAngle, Operator::Greater, 3},
    {TokenId::GreaterOrEqual, Operator::GreaterOrEqual, 3},
    {TokenId::Plus, Operator::Add, 4},
    {TokenId::Minus, Operator::Subtract, 4},
    {TokenId::Star, Operator::Multiply, 5},
    {TokenId::Slash, Operator::Divide, 5},
}};

constexpr std::array member_words{TokenId::T,      TokenId::Red,      TokenId::Green, TokenId::Blue,
                                  TokenId::Filter, TokenId::Transmit, TokenId::Gray};

// What follows an operand: an operator, or the end of the expression, which has precedence 0.
BinaryOperator peek_operator() {
    const TokenId mark = Peek_Word();
    const auto found = std::ranges::find(binary_operators, mark, &BinaryOperator::mark);
    if (found != binary_operators.end()) return *found;
    if (mark == TokenId::RightParen || mark == TokenId::RightBrace || mark == TokenId::Comma)
        return {mark, Operator::None, 0};
    // An undeclared name is read as a variable, so a call to an unknown function gets this far and
    // stops at its opening parenthesis, which is no operator.
    Report_Possible_Error(
        "Suspicious identifier found in function!\n"
        "If you want to call a function make sure the function you call has been declared.\n"
        "If you call an internal function, make sure you have included 'functions.inc'.");
    Report_Expected_Text("operator");
}

void expect_mark(TokenId mark, const char* spelling) {
    if (Next_Word() != mark) Report_Expected_Text(spelling);
}

class TreeReader {
public:
    explicit TreeReader(const std::string& own_name) : own_name(own_name) {}

    ExprNode Read_Function_Expression() {
        if (nesting > max_nesting) Report_Error("Function too complex!");
        Check_Stack_Room();
        const ScopedValue deeper(nesting, nesting + 1);
        return read_chains_above(0);
    }

private:
    // Reads an operand and all operators that bind tighter than `lowest`. With `a * b + c`, the
    // chain of a and b is finished first and becomes the first operand of a chain with c. With `a
    // + b * c`, the recursive call for the second operand takes `b * c` whole.
    ExprNode read_chains_above(int lowest) {
        ExprNode value = read_signed_operand();
        for (BinaryOperator next = peek_operator(); next.precedence > lowest;) {
            value = Wrap_Node(Kind::Chain, std::move(value));
            // Operators of one rank extend the same chain, in the order read: `a - b - c` gives a
            // single node with three operands, the last two joined by Subtract.
            for (const int precedence = next.precedence; next.precedence == precedence; next = peek_operator()) {
                Next_Token();
                value.operands.push_back(read_chains_above(precedence));
                value.operands.back().joined_by = next.op;
            }
        }
        return value;
    }

    ExprNode read_signed_operand() {
        if (Peek_Word() == TokenId::Exclamation) Report_Expected_Text("sign or operand");
        // The sign covers just the next operand, so `-a * b` is a chain that begins with a negated
        // a. A second sign is refused, because read_operand does not take one.
        if (Accept(TokenId::Minus)) return Wrap_Node(Kind::Negation, read_operand());
        Accept(TokenId::Plus);
        return read_operand();
    }

    ExprNode read_operand() {
        const Token& token = Next_Token();
        switch (token.word_id) {
            case TokenId::FloatConstant: return {.value = token.value};
            // The value is taken now, so a later change to the identifier does not reach the
            // function.
            case TokenId::FloatIdentifier: return {.value = token.data.as<TokenId::FloatIdentifier>()};
            case TokenId::Clock: return {.value = animation.clock};
            case TokenId::Pi: return {.value = pi};
            case TokenId::LeftParen: return read_parenthesised();
            case TokenId::FunctionIdentifier: return read_user_call(token.data.as<TokenId::FunctionIdentifier>());
            case TokenId::VectorFunctionIdentifier:
                return read_member_of(read_user_call(token.data.as<TokenId::VectorFunctionIdentifier>()));
            default: break;
        }
        if (Is_Variable_Name(token.word_id)) return read_variable();
        if (token.id != TokenId::FloatFunction && token.id != TokenId::Sqr) Report_Expected_Text("operand");
        return read_arguments({.kind = Kind::BuiltInCall, .name = std::string(token.text)});
    }

    // A function's own name is still undeclared in its body.
    ExprNode read_variable() {
        ExprNode variable{.kind = Kind::Variable, .name = std::string(current_token.text)};
        if (variable.name == own_name && Peek_Word() == TokenId::LeftParen) refuse_recursion();
        return variable;
    }

    ExprNode read_parenthesised() {
        ExprNode node = Wrap_Node(Kind::Parentheses, Read_Function_Expression());
        expect_mark(TokenId::RightParen, ")");
        return node;
    }

    ExprNode read_user_call(FunctionID callee) {
        // An identifier that has no function behind it yet is taken for a call from within its own
        // declaration.
        if (!callee) refuse_recursion();
        return read_arguments({.kind = Kind::UserCall, .callee = std::move(callee)});
    }

    // At least one argument is needed: in `f()` the closing parenthesis is refused as an operand.
    // The number of arguments is not compared with the callee's here.
    ExprNode read_arguments(ExprNode call) {
        expect_mark(TokenId::LeftParen, "(");
        do {
            call.operands.push_back(Read_Function_Expression());
        } while (Accept(TokenId::Comma));
        expect_mark(TokenId::RightParen, ")");
        return call;
    }

    static ExprNode read_member_of(ExprNode call) {
        expect_mark(TokenId::Period, ".");
        const TokenId word = Next_Word();
        // An undeclared word also passes as a member name, which is how `hf` gets through. Whether
        // the callee has such a member is not checked here.
        if (!Is_Variable_Name(word) && std::ranges::count(member_words, word) == 0) {
            Report_Expected_Text("color or vector member");
        }
        ExprNode member = Wrap_Node(Kind::Member, std::move(call));
        member.name = current_token.text;
        if (member.name == "hf") Note_Experimental(Experimental::FunctionHeightField);
        return member;
    }

    [[noreturn]] static void refuse_recursion() { Report_Error("Recursive function calls are not allowed!"); }

    // A reference, so the string must outlive the reader.
    const std::string& own_name;
    int nesting = 0;
};

}  // namespace

// A name already declared as something else has another word id, and so cannot serve as a
// parameter.
bool Is_Variable_Name(TokenId word) {
    constexpr std::array names{TokenId::X, TokenId::Y, TokenId::Z,
                               TokenId::U, TokenId::V, TokenId::UndeclaredIdentifier};
    return std::ranges::count(names, word) != 0;
}

ExprNode Build_Function_Tree(const std::string& own_name) {
    ExprNode tree = TreeReader(own_name).Read_Function_Expression();
    Simplify_Function_Tree(tree);
    return tree;
}

void Report_Expected_In_Function(const char* expected) {
    Report_Expected_Text(expected);
}

}  // namespace corvel
