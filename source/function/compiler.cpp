/*
 * Turns the expression tree of a user function into instructions for a register machine.
 * Compile_Function walks the tree once and emits code as it goes, with r0 for the current value,
 * r1 for a second one, r2 to r4 for the coordinates and r5 to r7 for the running values of open
 * chains. Parameters take the first slots of the frame, and what does not fit in registers goes
 * above them. `base` and `depth` decide which slots are free at any moment, so they must match at
 * each save and its restore. Compile_Routine instead wraps a numbered internal function in a trap.
 */
#include "function/compiler.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "base/messages.h"
#include "base/scoped_value.h"
#include "function/assembler.h"
#include "function/internal_functions.h"
#include "function/parser_calls.h"
#include "math/numeric.h"

namespace corvel {
namespace {

using enum Opcode;
using Kind = ExprNode::Kind;
using Slot = std::uint32_t;

constexpr std::size_t max_loop_variables = 56;
// The innermost open chain works in r5. The other two hold the values of chains around it, placed
// by the nesting depth at which they were put aside.
constexpr std::array accumulators{r5, r6, r7};
constexpr double infinity = std::numeric_limits<double>::infinity();

template <typename Value, std::size_t size>
using NameTable = std::array<std::pair<std::string_view, Value>, size>;

template <typename Value, std::size_t size>
std::optional<Value> look_up(const NameTable<Value, size>& table, std::string_view name) {
    const auto row = std::ranges::find(table, name, &std::pair<std::string_view, Value>::first);
    return row == table.end() ? std::nullopt : std::optional(row->second);
}

// clang-format off
constexpr NameTable<Register, 5> coordinates{{{"x", r2}, {"u", r2}, {"y", r3}, {"v", r3}, {"z", r4}}};

constexpr NameTable<int, 11> components{{
    {"x", 0}, {"u", 0}, {"red", 0}, {"y", 1}, {"v", 1}, {"green", 1}, {"z", 2}, {"blue", 2},
    {"t", 3}, {"filter", 3}, {"transmit", 4}}};

constexpr NameTable<UnaryMath, 19> unary_math{{
    {"sin", UnaryMath::Sin},     {"cos", UnaryMath::Cos},     {"tan", UnaryMath::Tan},
    {"asin", UnaryMath::Asin},   {"acos", UnaryMath::Acos},   {"atan", UnaryMath::Atan},
    {"sinh", UnaryMath::Sinh},   {"cosh", UnaryMath::Cosh},   {"tanh", UnaryMath::Tanh},
    {"asinh", UnaryMath::Asinh}, {"acosh", UnaryMath::Acosh}, {"atanh", UnaryMath::Atanh},
    {"floor", UnaryMath::Floor}, {"ceil", UnaryMath::Ceil},   {"sqrt", UnaryMath::Sqrt},
    {"exp", UnaryMath::Exp},     {"ln", UnaryMath::Ln},       {"log", UnaryMath::Log},
    {"int", UnaryMath::Int}}};

constexpr NameTable<BinaryMath, 4> binary_math{{
    {"pow", BinaryMath::Pow}, {"atan2", BinaryMath::Atan2}, {"mod", BinaryMath::Mod}, {"div", BinaryMath::Div}}};
// clang-format on

constexpr NameTable<Opcode, 2> self_operations{{{"abs", Abs}, {"sqr", Mul}}};
// The factors are worked out when this file is compiled, so either conversion costs a function one
// multiplication.
constexpr NameTable<double, 2> angle_factors{{{"radians", Radians(1.0)}, {"degrees", Degrees(1.0)}}};

[[noreturn]] void refuse_arguments(const ExprNode& call, const char* expected) {
    Report_Error("Invalid number of parameters for '%s': %s expected!", call.name.c_str(), expected);
}

[[noreturn]] void refuse_arguments(const char* expected) {
    Report_Error("Invalid number of parameters: %s expected!", expected);
}

// Every expression leaves its value in r0 and the registers from r2 on as it found them.
class FunctionCompiler : Assembler {
public:
    FunctionCompiler(FunctionCode& code, std::span<const std::string> parameters)
        : Assembler(code), callees(code.callees), parameters(parameters) {}

    void compile_body(const ExprNode& body) {
        // The frame size is known only after the body has been compiled, so Grow is emitted open
        // and receives slot_count at the end.
        const Address grow = emit_open(Grow);
        Emit_Function_Prologue();
        compile_above(static_cast<Slot>(parameters.size()), body);
        complete(grow, slot_count);
        emit_operand(Rts);
    }

private:
    struct LoopVariable {
        // A view of the name in the expression tree, which must stay in place while the loop is
        // being compiled.
        std::string_view name;
        Slot slot;
    };

    void Emit_Function_Prologue() {
        // Coordinates that are not parameters read as 0. With the parameters (a, y), r3 is loaded
        // from slot 1 while r2 and r4 stay zero. The code touches only these three registers, so
        // r0 survives when it is repeated after a call.
        for (const Register coordinate : {r2, r3, r4}) emit_constant(LoadI, 0.0, coordinate);
        for (Slot slot = 0; slot < parameters.size(); ++slot) {
            if (const auto coordinate = look_up(coordinates, parameters[slot])) load(slot, *coordinate);
        }
    }

    // Keeps the highest end seen, which becomes the operand of Grow. Code that stores to a slot
    // has to be covered by a call to this, directly or through compile_above.
    void use_slots_below(Slot end) { slot_count = std::max(slot_count, end); }

    // The accumulators of the first two enclosing chains go to registers, those of deeper ones to slots.
    void open_chain() {
        // With base 3, the second chain moves r5 to r6, the third moves it to r7, and the fourth
        // stores it in slot 3, the fifth in slot 4.
        if (depth >= accumulators.size()) {
            store(r5, base + depth - 3);
            use_slots_below(base + depth - 2);
        } else if (depth > 0) {
            emit(Move, r5, accumulators[depth]);
        }
        ++depth;
    }

    void close_chain() {
        // Mirrors open_chain: after the decrement, depth has the value it had there, so the same
        // register or slot is read back. r0 is untouched and can carry the result of the chain.
        --depth;
        if (depth >= accumulators.size()) {
            load(base + depth - 3, r5);
        } else if (depth > 0) {
            emit(Move, accumulators[depth], r5);
        }
    }

    // Calls and loops use all accumulators, so those in use wait in slots meanwhile.
    Slot save_area() const { return base + std::max(depth, 2U) - 2; }
    Slot saved_count() const { return std::min(depth + 1, 3U); }
    Slot first_free_slot() const { return save_area() + saved_count(); }

    void save_accumulators() {
        for (Slot i = 0; i < saved_count(); ++i) store(accumulators[i], save_area() + i);
    }

    void restore_accumulators() {
        for (Slot i = 0; i < saved_count(); ++i) load(save_area() + i, accumulators[i]);
    }

    // Compiles an expression that may use every accumulator, but no slot below the one given.
    void compile_above(Slot first_slot, const ExprNode& node) {
        // The expression starts with no chain open, as if it stood alone. The caller's base and
        // depth have to be back in force afterwards, because restore_accumulators works out its
        // slots from them.
        const ScopedValue own_base(base, first_slot);
        const ScopedValue own_depth(depth, 0);
        use_slots_below(first_slot);
        Compile_Expression(node);
    }

    // Compiles an expression and hands on the previous value of r0 in r1.
    void compile_beside(const ExprNode& node) {
        // Puts the accumulator aside as a chain would, so that r5 can hold the old value while the
        // node is compiled. The move to r1 must come before close_chain, which gives r5 back its
        // former content.
        open_chain();
        emit(Move, r0, r5);
        Compile_Expression(node);
        emit(Move, r5, r1);
        close_chain();
    }

    void Compile_Expression(const ExprNode& node) {
        switch (node.kind) {
            case Kind::Constant: return emit_constant(LoadI, node.value, r0);
            case Kind::Variable: return Compile_Identifier(node.name);
            case Kind::Negation: Compile_Expression(node.operands.front()); return emit(Neg, r0, r0);
            case Kind::Parentheses: return Compile_Expression(node.operands.front());
            case Kind::Chain: return compile_chain(node);
            case Kind::BuiltInCall: return Compile_Builtin_Call(node);
            case Kind::UserCall: return Compile_Function_Call(node);
            case Kind::Member: return Compile_Member_Access(node);
        }
    }

    void Compile_Identifier(const std::string& name) {
        // Coordinate names are tried first and so take precedence over loop variables and
        // parameters. They come from a register, without a load.
        if (const auto coordinate = look_up(coordinates, name)) return emit(Move, *coordinate, r0);
        // Searched from the innermost loop outwards, so a nested loop may reuse a name and hides
        // the outer variable while it lasts.
        for (auto loop = loop_variables.rbegin(); loop != loop_variables.rend(); ++loop) {
            if (loop->name == name) return load(loop->slot, r0);
        }
        const auto parameter = std::ranges::find(parameters, name);
        if (parameter == parameters.end()) {
            Report_Expected_In_Function("parameter identifier or floating-point constant identifier");
        }
        load(static_cast<Slot>(parameter - parameters.begin()), r0);
    }

    void compile_chain(const ExprNode& chain) {
        open_chain();
        for (const ExprNode& operand : chain.operands) {
            // The first operand is joined by None, which has no short form, so it is compiled and
            // moved into r5 even if it is a constant. For a + 2 the rest is a single AddI on r5.
            if (operand.is_constant() && accumulate_constant(operand.joined_by, operand.value)) continue;
            Compile_Expression(operand);
            accumulate(operand.joined_by);
        }
        emit(Move, r5, r0);
        close_chain();
    }

    // Combines r5 with r0.
    void accumulate(Operator op) {
        switch (op) {
            case Operator::None: return emit(Move, r0, r5);
            // The sum of two truths may be 2, so Or needs a last Tne to bring it back to 1. The
            // product that And uses is already 0 or 1.
            case Operator::Or: accumulate_truths(Add); return emit(Tne, r5);
            case Operator::And: return accumulate_truths(Mul);
            case Operator::Equal: return accumulate_comparison(Seq);
            case Operator::NotEqual: return accumulate_comparison(Sne);
            case Operator::Less: return accumulate_comparison(Slt);
            case Operator::LessOrEqual: return accumulate_comparison(Sle);
            case Operator::Greater: return accumulate_comparison(Sgt);
            case Operator::GreaterOrEqual: return accumulate_comparison(Sge);
            case Operator::Add: return emit(Add, r0, r5);
            case Operator::Subtract: return emit(Sub, r0, r5);
            case Operator::Multiply: return emit(Mul, r0, r5);
            // Division is guarded by Xeq, which fails at run time if the divisor in r0 equals
            // zero; NaN counts as equal and fails too.
            case Operator::Divide: emit(Xeq, r0); return emit(Div, r0, r5);
            case Operator::Power: return accumulate_power();
        }
    }

    void accumulate_truths(Opcode combination) {
        emit(Tne, r5);
        emit(Tne, r0);
        emit(combination, r0, r5);
    }

    void accumulate_comparison(Opcode test) {
        // The left operand is in r5 and the right one in r0, and the test that follows replaces r5
        // with the outcome.
        emit(Cmp, r0, r5);
        emit(test, r5);
    }

    void accumulate_power() {
        emit(Xdz, r5);
        // Sys2 takes the base in r0 and the exponent in r1. The exponent has to be moved first, or
        // the base would overwrite it.
        emit(Move, r0, r1);
        emit(Move, r5, r0);
        emit_operand(Sys2, static_cast<std::uint32_t>(BinaryMath::Pow));
        emit(Move, r0, r5);
    }

    // Combines r5 with a constant, if the operator has a shorter form for that.
    bool accumulate_constant(Operator op, double constant) {
        switch (op) {
            case Operator::Add:
            case Operator::Subtract:
                // Adding or subtracting zero, and below multiplying by one, emits nothing, yet
                // returns true because the operand has been dealt with.
                if (constant != 0.0) emit_constant(op == Operator::Add ? AddI : SubI, constant, r5);
                return true;
            case Operator::Divide:
                if (constant == 0.0) Report_Error("Division by zero.");
                // Division becomes multiplication by the reciprocal, so x / 4 emits MulI with 0.25
                // and x / 1 emits nothing. A zero divisor is reported while compiling, before the
                // reciprocal is taken.
                return accumulate_constant(Operator::Multiply, 1.0 / constant);
            case Operator::Multiply:
                if (constant != 1.0) emit_constant(MulI, constant, r5);
                return true;
            case Operator::Power: return accumulate_small_power(constant);
            default: return false;
        }
    }

    bool accumulate_small_power(double exponent) {
        if (exponent == 0.0) {
            Report_Warning(0, "Zero power optimised to constant 1.0!");
            // The base has already been compiled at this point. Its instructions remain, guards
            // included, and only its value is replaced.
            emit_constant(LoadI, 1.0, r5);
            return true;
        }
        // With the base in both r5 and r0: 's' squares r5, 'b' squares r0, and 'm' multiplies r5 by r0.
        constexpr std::array<std::string_view, 9> recipes{"", "", "s", "mm", "ss", "ssm", "ssbm", "ssmbm", "sss"};
        const int whole = Saturate_To_Int(exponent);
        // Fractions, negative exponents, 1 and anything above 8 are declined, and the chain then
        // goes through accumulate_power. Exponent 2.5 is cut to 2, differs from it and is
        // declined.
        if (whole != exponent || whole < 2 || whole >= std::ssize(recipes)) return false;
        emit(Move, r5, r0);
        // For the sixth power, "ssbm" makes r5 the square and then the fourth power, squares the
        // base in r0, and multiplies the two. Each step is one Mul, which writes to its second
        // register.
        for (const char step : recipes[whole]) emit(Mul, step == 's' ? r5 : r0, step == 'b' ? r0 : r5);
        return true;
    }

    void Compile_Builtin_Call(const ExprNode& call) {
        const std::string& name = call.name;
        if (const auto function = look_up(unary_math, name)) return compile_unary_math(call, *function);
        if (const auto function = look_up(binary_math, name)) return compile_binary_math(call, *function);
        if (const auto opcode = look_up(self_operations, name)) {
            compile_only_argument(call);
            return emit(*opcode, r0, r0);
        }
        if (const auto factor = look_up(angle_factors, name)) {
            compile_only_argument(call);
            return emit_constant(MulI, *factor, r0);
        }
        if (name == "min" || name == "max") return compile_extreme(call, name == "min" ? Bgt : Blt);
        if (name == "sum" || name == "prod") return Compile_Sum_Product(call, name == "sum" ? Add : Mul);
        if (name == "select") return Compile_Select(call.operands);
        Report_Expected_In_Function("function identifier");
    }

    // Only a surplus is checked here, so the call must come with at least one argument.
    void compile_only_argument(const ExprNode& call) {
        if (call.operands.size() > 1) refuse_arguments(call, "Only one parameter");
        Compile_Expression(call.operands.front());
    }

    void compile_unary_math(const ExprNode& call, UnaryMath function) {
        compile_only_argument(call);
        // The guard fails for a value of zero or less before the logarithm is taken.
        if (function == UnaryMath::Ln || function == UnaryMath::Log) emit(Xle, r0);
        emit_operand(Sys1, static_cast<std::uint32_t>(function));
    }

    void compile_binary_math(const ExprNode& call, BinaryMath function) {
        if (call.operands.size() < 2) refuse_arguments(call, "Two parameters");
        if (call.operands.size() > 2) refuse_arguments(call, "Only two parameters");
        // The second argument is compiled first, so that compile_beside leaves the first in r0 and
        // the second in r1, as Sys2 expects. In between, the divisor of mod and div is still in
        // r0, where Xeq can check it.
        Compile_Expression(call.operands[1]);
        if (function == BinaryMath::Mod || function == BinaryMath::Div) emit(Xeq, r0);
        compile_beside(call.operands[0]);
        if (function == BinaryMath::Pow) emit(Xdz, r1);
        emit_operand(Sys2, static_cast<std::uint32_t>(function));
    }

    // On a tie or NaN the earlier argument stays.
    void compile_extreme(const ExprNode& call, Opcode keep_new_if) {
        if (call.operands.size() < 2) refuse_arguments(call, "At least two parameters");
        Compile_Expression(call.operands.front());
        for (const ExprNode& argument : std::span(call.operands).subspan(1)) {
            // The best value so far moves to r1 and the new one arrives in r0. For min(3, 5), 3 >
            // 5 is false, the branch is not taken, and 3 is copied back to r0. For min(5, 3) the
            // branch skips the copy and 3 stays.
            compile_beside(argument);
            emit(Cmp, r0, r1);
            const Address keep_new = emit_open(keep_new_if);
            emit(Move, r1, r0);
            land_here(keep_new);
        }
    }

    void Compile_Select(std::span<const ExprNode> arguments) {
        if (arguments.size() < 3) refuse_arguments("Three or four parameters");
        if (arguments.size() > 4) refuse_arguments("Only three or four parameters");
        const bool has_positive_case = arguments.size() == 4;

        Compile_Expression(arguments[0]);
        emit_constant(CmpI, 0.0, r0);
        // Both branches follow directly on the one comparison and share its outcome. The zero case
        // falls through, and NaN joins it because it compares as equal. select(-2, 10, 20, 30)
        // gives 10, with 0 in front it gives 20, and with 5 it gives 30.
        const Address if_negative = emit_open(Blt);
        // Without a fourth argument a positive value has no branch of its own and takes the same
        // path as zero, and the 0 here is never used as an address.
        const Address if_positive = has_positive_case ? emit_open(Bgt) : 0;
        Compile_Expression(arguments[2]);
        const Address after_zero = emit_open(Jmp);
        land_here(if_negative);
        Compile_Expression(arguments[1]);
        if (has_positive_case) {
            const Address after_negative = emit_open(Jmp);
            land_here(if_positive);
            Compile_Expression(arguments[3]);
            land_here(after_negative);
        }
        land_here(after_zero);
    }

    void Compile_Sum_Product(const ExprNode& call, Opcode combination) {
        const std::span<const ExprNode> arguments = call.operands;
        if (arguments.size() < 4) refuse_arguments("Four parameters");
        if (arguments.size() > 4) refuse_arguments("Only four parameters");
        if (loop_variables.size() == max_loop_variables) Report_Error("Too many local variables!");
        if (arguments[0].kind != Kind::Variable) Report_Error("Local variable name expected!");

        // Three slots hold the loop's state, since the registers may be overwritten by the body.
        // Everything inside the loop is compiled above them.
        const Slot total = first_free_slot();
        const Slot variable = total + 1;
        const Slot last = total + 2;
        save_accumulators();
        // The starting value is the neutral one, 0 for a sum and 1 for a product, and is also the
        // result of a loop that never runs its body.
        emit_constant(LoadI, combination == Add ? 0.0 : 1.0, r5);
        store(r5, total);
        compile_above(last + 1, arguments[1]);
        store(r0, variable);
        // The name becomes known after the start value has been compiled, so the start cannot
        // refer to it, whereas the end value and the body can.
        loop_variables.push_back({arguments[0].name, variable});
        compile_above(last + 1, arguments[2]);
        store(r0, last);

        // NaN compares as equal, so these two tests also leave a loop with a NaN limit. An infinite end fails first,
        // since the variable could never pass it.
        const Address no_end = branch_on_slot(last, Ble, -infinity);
        guard_finite(last);
        const Address no_start = branch_on_slot(variable, Bge, infinity);

        // For sum(i, 1, 3, i * i) the body runs with 1, 2 and 3 and the total becomes 1, 5 and 14.
        // Then the variable is 4, exceeds the end, and the loop is left. The test comes first, so
        // an end below the start skips the body.
        const Address top = next_address();
        load(variable, r5);
        load(last, r0);
        emit(Cmp, r0, r5);
        const Address finished = emit_open(Bgt);
        compile_above(last + 1, arguments[3]);
        load(total, r5);
        emit(combination, r0, r5);
        store(r5, total);
        advance_loop_variable(variable);
        emit_operand(Jmp, top);

        for (const Address exit : {no_end, no_start, finished}) land_here(exit);
        // The result goes to r0 before the accumulators are restored, and the restore leaves r0
        // alone. All three exits meet here, so each finds the total in its slot.
        load(total, r0);
        restore_accumulators();
        loop_variables.pop_back();
    }

    Address branch_on_slot(Slot slot, Opcode branch, double constant) {
        load(slot, r0);
        emit_constant(CmpI, constant, r0);
        return emit_open(branch);
    }

    // Infinity minus infinity is NaN, which trips the guard.
    void guard_finite(Slot slot) {
        load(slot, r0);
        emit_constant(SubI, infinity, r0);
        emit(Xeq, r0);
    }

    // Fails once the variable is too large to change.
    void advance_loop_variable(Slot variable) {
        load(variable, r0);
        // Old and new value are subtracted to see whether adding 1 had any effect. Normally the
        // difference is 1, but at 9007199254740992 the sum rounds back to the same number and the
        // guard on r5 stops the loop.
        emit(Move, r0, r5);
        emit_constant(AddI, 1.0, r5);
        store(r5, variable);
        emit(Sub, r0, r5);
        emit(Xeq, r5);
    }

    // The callee's frame begins at the first free slot; a vector function leaves its values there.
    void Compile_Function_Call(const ExprNode& call) {
        const FunctionSignature& callee = Function_Signature(call.callee);
        const int supplied = static_cast<int>(call.operands.size());
        if (supplied != callee.parameter_count) {
            Report_Error("Invalid number of parameters: %d supplied, %d required!", supplied, callee.parameter_count);
        }

        const Slot frame = first_free_slot();
        // The frame holds the return values first and the arguments after them. With the frame at
        // slot 6, a return size of 5 and 3 arguments, the results occupy 6 to 10 and the arguments
        // 11 to 13.
        const Slot arguments = frame + callee.return_size;
        save_accumulators();
        for (int i = 0; i < supplied; ++i) {
            // Each argument is compiled above the whole argument area, from slot 14 in that
            // example, so evaluating one cannot overwrite those already stored. This also lets
            // calls be nested in arguments.
            compile_above(arguments + supplied, call.operands[i]);
            store(r0, arguments + i);
        }
        emit_operand(Push, frame);
        // The operand is the position that the callee is about to take in `callees`, so it must be
        // read before the push_back below. Each call site adds its own entry.
        emit_operand(Call, static_cast<std::uint32_t>(callees.size()));
        emit_operand(Pop, frame);
        callees.push_back(call.callee);
        restore_accumulators();
        // The callee sets the coordinate registers for itself, so they are loaded again from this
        // function's own parameters. The returned value in r0 is kept.
        Emit_Function_Prologue();
    }

    void Compile_Member_Access(const ExprNode& member) {
        const ExprNode& call = member.operands.front();
        const auto fetch = [&](int component, Register destination, double weight = 1.0) {
            // A component that the function does not return reads as 0, so that the slots behind
            // the results, which held the arguments, are not taken for one. With three return
            // values, filter is 0.
            if (component < Function_Signature(call.callee).return_size) {
                // The call left base and depth as they were, so first_free_slot still names the
                // start of the callee's frame, where the results are.
                load(first_free_slot() + component, destination);
            } else {
                emit_constant(LoadI, 0.0, destination);
            }
            if (weight != 1.0) emit_constant(MulI, weight, destination);
        };
        const auto add = [&](int component, double weight) {
            fetch(component, r1, weight);
            emit(Add, r1, r0);
        };

        Compile_Function_Call(call);
        if (const auto component = look_up(components, member.name)) {
            fetch(*component, r0);
        } else if (member.name == "gray" || member.name == "grey") {
            // The weights add up to 1, so equal red, green and blue give that same value as gray.
            fetch(0, r0, 0.297);
            add(1, 0.589);
            add(2, 0.114);
        } else if (member.name == "hf") {
            // Green refines red in steps of 1/255. The last factor brings the largest sum, 1 +
            // 1/255, to just under 1.
            fetch(0, r0);
            add(1, 1.0 / 255.0);
            emit_constant(MulI, 0.996093, r0);
        } else {
            Report_Error(
                "Invalid member access: Valid member names are x, y, z, t, u, v,\n"
                "red, green, blue, filter and transmit.");
        }
    }

    Array<FunctionID>& callees;
    std::span<const std::string> parameters;
    Array<LoopVariable> loop_variables;
    Slot slot_count = 0;
    Slot base = 0;            // the first slot for saved accumulators
    std::uint32_t depth = 0;  // chains open
};

}  // namespace

FunctionCode Compile_Function(FunctionSignature signature, std::span<const std::string> parameters,
                              const ExprNode& body) {
    const std::array<std::string, 3> point{"x", "y", "z"};
    // A function declared without parameters takes x, y and z. `parameters` only views `point`,
    // which therefore has to live until the body is compiled.
    if (parameters.empty()) parameters = point;
    signature.parameter_count = static_cast<int>(parameters.size());

    FunctionCode code{std::move(signature)};
    FunctionCompiler(code, parameters).compile_body(body);
    return code;
}

FunctionCode Compile_Routine(FunctionSignature signature, int number) {
    // A return size other than zero selects the table of special functions, and with it TrapS
    // instead of Trap. The same number means a different function in each table.
    const bool is_special = signature.return_size != 0;
    const std::span<const InternalFunction> table = is_special ? Special_Functions() : Internal_Functions();
    // Has to come before the table is indexed, since the number may be outside it on either side.
    if (number < 0 || number >= std::ssize(table)) Report_Error("Function 'internal(%d)' does not exist.", number);
    signature.parameter_count = table[number].parameter_count;

    FunctionCode code{std::move(signature)};
    Assembler assembler(code);
    // The whole program is the trap and the return. No Grow is emitted, as this code uses no slots
    // beyond those the caller has filled.
    assembler.emit_operand(is_special ? TrapS : Trap, number);
    assembler.emit_operand(Rts);
    return code;
}

}  // namespace corvel
