// The instruction set that user functions are compiled to: a machine with eight registers, a condition set by
// comparisons, a pool of constants and a frame of slots that begins with the function's results and parameters.
#pragma once

#include <cstdint>

#include "base/memory.h"
#include "function/function.h"

namespace corvel {

// r0 carries operands and the result, r1 a second argument, r2 to r4 hold x, y and z, r5 accumulates the chain being
// computed, and r6 and r7 keep the accumulators of the two chains around it.
enum Register : std::uint32_t { r0, r1, r2, r3, r4, r5, r6, r7 };
constexpr std::uint32_t register_count = 8;

// s and d are the source and destination registers, k is the operand, C[k] a constant and S[k] a slot.
enum class Opcode : std::uint32_t {
    Add = 0,      // d = d + s
    Sub = 64,     // d = d - s
    Mul = 128,    // d = d * s
    Div = 192,    // d = d / s
    Move = 320,   // d = s
    Cmp = 384,    // compare d with s; NaN counts as equal
    Neg = 448,    // d = -s
    Abs = 512,    // d = |s|
    AddI = 576,   // d = d + C[k]
    SubI = 584,   // d = d - C[k]
    MulI = 592,   // d = d * C[k]
    LoadI = 616,  // d = C[k]
    CmpI = 624,   // compare d with C[k]
    Seq = 640,    // d = 1 if the comparison found "equal", else 0; the next five likewise
    Sne = 648,
    Slt = 656,
    Sle = 664,
    Sgt = 672,
    Sge = 680,
    Tne = 696,    // d = 1 if d is neither 0 nor NaN, else 0
    Load = 712,   // d = S[k]
    Store = 776,  // S[k] = d
    Blt = 848,    // go to k if the comparison found "less"; the next three likewise
    Ble = 856,
    Bgt = 864,
    Bge = 872,
    Xeq = 896,    // fail if d is 0 or NaN
    Xle = 920,    // fail unless d is positive
    Xdz = 944,    // fail if both r0 and d are 0 or NaN
    Jmp = 961,    // go to k
    Rts = 962,    // return r0
    Call = 963,   // run callee k in the current frame
    Sys1 = 964,   // r0 = UnaryMath k of r0
    Sys2 = 965,   // r0 = BinaryMath k of r0 and r1
    Trap = 966,   // r0 = internal function k of the frame
    TrapS = 967,  // special function k fills the frame's results
    Grow = 968,   // the frame has k slots
    Push = 969,   // the frame starts k slots further on
    Pop = 970,    // and k slots further back
};

// clang-format off
enum class UnaryMath : std::uint32_t {
    Sin, Cos, Tan, Asin, Acos, Atan, Sinh, Cosh, Tanh, Asinh, Acosh, Atanh, Floor, Ceil, Sqrt, Exp, Ln, Log, Int
};
// clang-format on

enum class BinaryMath : std::uint32_t { Pow, Atan2, Mod, Div };

// One 32-bit word: the opcode plus 8 s + d in the low twelve bits, the operand above them.
class Instruction {
public:
    static constexpr std::uint32_t max_operand = 0xfffff;

    constexpr Instruction(Opcode opcode, Register s, Register d, std::uint32_t k)
        : word(k << operand_shift | static_cast<std::uint32_t>(opcode) | s << 3 | d) {}

    constexpr Opcode opcode() const {
        const std::uint32_t code = word & ((1U << operand_shift) - 1);
        if (Opcode{code} < Opcode::AddI) return Opcode{code & ~63U};
        return Opcode{code} < Opcode::Jmp ? Opcode{code & ~7U} : Opcode{code};
    }
    constexpr Register s() const { return static_cast<Register>(word >> 3 & 7); }
    constexpr Register d() const { return static_cast<Register>(word & 7); }
    constexpr std::uint32_t k() const { return word >> operand_shift; }

private:
    static constexpr int operand_shift = 12;

    std::uint32_t word;
};

// A compiled function.
struct FunctionCode {
    FunctionSignature signature;
    Array<Instruction> program{};
    Array<double> constants{0.0, 1.0};
    Array<FunctionID> callees{};
};

}  // namespace corvel
