// The form in which a user function runs. Decoding the instruction words does away with registers and frames: every
// parameter, constant and intermediate value gets a cell of its own, and a step names the cells it reads and writes.
//
// A function can only call functions declared before it, so it is never active twice and one set of cells suffices.
#pragma once

#include <cstdint>

#include "base/memory.h"
#include "function/instructions.h"

namespace corvel {

using Cell = std::uint32_t;

enum class Action : std::uint8_t {
    // target = some function of a, b, c and d
    Copy,
    Add,
    Subtract,
    Multiply,
    Divide,
    Negate,
    Absolute,
    Minimum,
    Maximum,
    Equal,
    NotEqual,
    Less,
    NotLess,
    Truth,
    SquareRoot,
    Unary,   // UnaryMath `number` of a
    Binary,  // BinaryMath `number` of a and b

    // Two or three of those in one, rounded as often as they would be apart.
    ProductPlus,   // a * b + c
    ProductMinus,  // a * b - c
    MinusProduct,  // c - a * b
    Triple,        // a * b * c
    TriplePlus,    // a * b * c + d
    MinusTriple,   // d - a * b * c
    TwoProducts,   // a * b + c * d
    ProductSums,   // a * b + c + d
    SumPlus,       // a + b + c
    SumTimes,      // (a + b) * c
    AbsolutePlus,  // |a| + b
    RootPlus,      // sqrt(a) + b

    // These are kept even when nothing reads their result.
    FailIfZero,
    FailUnlessPositive,
    FailIfBothZero,
    GuardedDivide,     // a / b; fails if b is 0 or NaN
    GuardedIncrement,  // a + b; fails if that equals a, or is NaN
    Call,              // call site `number`; the results go to the cells from `target` on
    Return,

    // These go on at step `target`.
    Jump,
    JumpIfLess,
    JumpUnlessLess,
    Repeat,  // the jump back to the top of a loop
};

struct Step {
    const void* code = nullptr;  // where the machine carries out `action`, once the program is linked
    Action action = Action::Copy;
    Cell target = 0;
    Cell a = 0;
    Cell b = 0;
    Cell c = 0;
    Cell d = 0;
    std::uint32_t number = 0;
};

struct CallSite {
    FunctionEntry* callee;
    Array<Cell> arguments;
};

struct DecodedProgram {
    Array<double> cells;  // results, then parameters, then constants and intermediate values
    Array<Step> steps;
    Array<CallSite> calls;
};

// How many cells hold results and parameters: always enough for a point.
Cell Frame_Size(const FunctionSignature& signature);

// For a function whose body is an expression.
DecodedProgram Decode_Program(const FunctionCode& code);

// Drops steps whose results are never used and joins pairs of arithmetic steps. No result changes.
void Tighten_Program(DecodedProgram& program);

// Makes the program ready to run, after its last change.
void Link_Program(DecodedProgram& program);

}  // namespace corvel
