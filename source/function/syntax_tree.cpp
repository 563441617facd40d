/*
 * Simplifies an expression tree in place, working from the operands up. Simplify_Function_Tree and
 * simplify_chain call each other: a chain has all its operands visited and neighbouring constants
 * merged, while other nodes have just their first operand visited. A call of pow is first
 * rewritten as a chain, so that it is folded by the same path.
 */
#include "function/syntax_tree.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/messages.h"
#include "function/arithmetic.h"

namespace corvel {
namespace {

using Kind = ExprNode::Kind;

double fold(double left, Operator op, double right) {
    switch (op) {
        case Operator::Or: return Is_True(left) || Is_True(right);
        case Operator::And: return Is_True(left) && Is_True(right);
        case Operator::Equal: return !Differ(left, right);
        case Operator::NotEqual: return Differ(left, right);
        // The negated tests make Less and LessOrEqual true when an operand is NaN, while Greater
        // and GreaterOrEqual are then false.
        case Operator::Less: return !(left >= right);
        case Operator::LessOrEqual: return !(left > right);
        case Operator::Greater: return left > right;
        case Operator::GreaterOrEqual: return left >= right;
        case Operator::Add: return left + right;
        case Operator::Subtract: return left - right;
        case Operator::Multiply: return left * right;
        case Operator::Divide: return left / right;
        case Operator::Power: return std::pow(left, right);
        case Operator::None: break;
    }
    return right;
}

bool Tree_Has_Variable(const ExprNode& node) {
    return node.kind == Kind::Variable || std::ranges::any_of(node.operands, Tree_Has_Variable);
}

bool is_associative(Operator op) {
    return op == Operator::Add || op == Operator::Multiply || op == Operator::And || op == Operator::Or;
}

// Whether two neighbours of a chain can be combined ahead of what precedes them.
bool can_fold(const ExprNode& left, const ExprNode& right) {
    if (!left.is_constant() || !right.is_constant()) return false;
    // A left constant that opens the chain is the whole value so far, so any operator may follow.
    // Further on, x + 2 + 3 can become x + 5, but x / 2 / 3 stays.
    return left.joined_by == Operator::None || (left.joined_by == right.joined_by && is_associative(left.joined_by));
}

void become_constant(ExprNode& node, double value) {
    node.kind = Kind::Constant;
    node.value = value;
    node.operands.clear();
}

void simplify_chain(ExprNode& chain) {
    // A chain must have at least two operands. They share one precedence, so the first operator
    // tells whether this is a product.
    const Operator first_operator = chain.operands[1].joined_by;
    const bool is_product = first_operator == Operator::Multiply || first_operator == Operator::Divide;
    bool after_variable_factor = false;

    Array<ExprNode> kept;
    for (ExprNode& operand : chain.operands) {
        // Turned into a sum so that x - 2 - 3 can fold to x + -5. This precedes simplifying the
        // operand, so a constant that only appears then keeps its subtraction.
        if (operand.joined_by == Operator::Subtract && operand.is_constant()) {
            operand.joined_by = Operator::Add;
            operand.value = -operand.value;
        }
        Simplify_Function_Tree(operand);
        // From the first factor holding a variable on, nothing is folded: 2 * 3 * x becomes 6 * x,
        // but x * 2 * 3 keeps both constants.
        after_variable_factor = after_variable_factor || (is_product && Tree_Has_Variable(operand));
        if (!kept.empty() && !after_variable_factor && can_fold(kept.back(), operand)) {
            kept.back().value = fold(kept.back().value, operand.joined_by, operand.value);
        } else {
            kept.push_back(std::move(operand));
        }
    }
    chain.operands = std::move(kept);
    // Only constants merge, so a sole survivor is one.
    if (chain.operands.size() == 1) become_constant(chain, chain.operands.front().value);
}

void rewrite_power(ExprNode& call) {
    if (call.operands.size() < 2) Report_Error("Invalid number of parameters for 'pow': Two parameters expected!");
    if (call.operands.size() > 2) Report_Error("Invalid number of parameters for 'pow': Only two parameters expected!");
    // Turns pow(x, 2) into parentheses around the chain x ^ 2. They stay when the chain folds, so
    // the 8 from pow(2, 3) does not merge with its neighbours.
    ExprNode power{.kind = Kind::Chain, .operands = std::exchange(call.operands, {})};
    power.operands[1].joined_by = Operator::Power;
    call.kind = Kind::Parentheses;
    call.operands.push_back(std::move(power));
}

}  // namespace

ExprNode Wrap_Node(Kind kind, ExprNode operand) {
    ExprNode node{.kind = kind};
    node.operands.push_back(std::move(operand));
    return node;
}

void Simplify_Function_Tree(ExprNode& node) {
    // Done first, so that the new chain is simplified in this same visit, both arguments included.
    if (node.kind == Kind::BuiltInCall && node.name == "pow") rewrite_power(node);
    if (node.kind == Kind::Chain) return simplify_chain(node);
    if (node.operands.empty()) return;

    ExprNode& first = node.operands.front();
    Simplify_Function_Tree(first);
    // A constant in parentheses does not count, so its negation stays.
    if (node.kind == Kind::Negation && first.is_constant()) become_constant(node, -first.value);
}

}  // namespace corvel
