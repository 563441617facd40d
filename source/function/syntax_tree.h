// The body of a user function as it was written, and the simplification that precedes compiling it.
#pragma once

#include <string>

#include "base/memory.h"
#include "function/function.h"

namespace corvel {

enum class Operator {
    None,  // the first operand of a chain
    Or,
    And,
    Equal,
    NotEqual,
    Less,
    LessOrEqual,
    Greater,
    GreaterOrEqual,
    Add,
    Subtract,
    Multiply,
    Divide,
    Power,
};

struct ExprNode {
    enum class Kind {
        Constant,     // `value`
        Variable,     // `name`
        Negation,     // of the one operand
        Parentheses,  // around the one operand; they keep a constant from being folded with its neighbours
        Chain,        // operands of one precedence, combined from left to right
        BuiltInCall,  // of `name`, with the operands as arguments
        UserCall,     // of `callee`, likewise
        Member,       // `name`, of the one operand, which calls a vector function
    };

    Kind kind = Kind::Constant;
    Operator joined_by = Operator::None;  // in a chain: how this operand is combined with the value so far
    double value = 0.0;
    std::string name{};
    FunctionID callee{};
    Array<ExprNode> operands{};

    bool is_constant() const { return kind == Kind::Constant; }
};

// A node with a single operand.
ExprNode Wrap_Node(ExprNode::Kind kind, ExprNode operand);

// Folds constants and turns calls of pow into the power operator. Of a call's arguments only the first is visited:
// scenes can tell, since a division by a folded constant is rounded differently.
void Simplify_Function_Tree(ExprNode& node);

}  // namespace corvel
