// Collects the instruction words and constants of the function being compiled.
#pragma once

#include <cstdint>
#include <utility>

#include "base/memory.h"
#include "base/messages.h"
#include "function/arithmetic.h"
#include "function/instructions.h"

namespace corvel {

// Appends to a FunctionCode owned by the caller, which has to outlive it. An address is an index
// into the program. Forward branches are emitted open and completed once their target is known.
class Assembler {
public:
    using Address = std::uint32_t;

    explicit Assembler(FunctionCode& code) : code(code) {}

    Address next_address() const { return static_cast<Address>(code.program.size()); }

    // Registers are given source first.
    void emit(Opcode opcode, Register s, Register d) { Emit_Instruction({opcode, s, d, 0}); }
    void emit(Opcode opcode, Register d) { Emit_Instruction({opcode, r0, d, 0}); }
    void emit_operand(Opcode opcode, std::uint32_t k = 0) { Emit_Instruction({opcode, r0, r0, k}); }
    void emit_constant(Opcode opcode, double value, Register d) {
        Emit_Instruction({opcode, r0, d, Add_VM_Constant(value)});
    }
    void load(std::uint32_t slot, Register d) { Emit_Instruction({Opcode::Load, r0, d, slot}); }
    void store(Register d, std::uint32_t slot) { Emit_Instruction({Opcode::Store, r0, d, slot}); }

    // Emits an instruction whose operand is not known yet.
    [[nodiscard]] Address emit_open(Opcode opcode) {
        emit_operand(opcode);
        return next_address() - 1;
    }
    // Rebuilds the instruction from its opcode and the new operand with both registers set to r0,
    // so it suits only instructions that emit_open made.
    void complete(Address open, std::uint32_t k) { code.program[open] = {code.program[open].opcode(), r0, r0, k}; }
    void land_here(Address branch) { complete(branch, next_address()); }

private:
    void Emit_Instruction(Instruction instruction) {
        // Checked before the push, so that even the address just past the program, which land_here
        // may store, fits into an operand.
        if (next_address() + 1 >= Instruction::max_operand) Report_Error("Function too complex!");
        code.program.push_back(instruction);
    }

    // Negative zero and NaN are equal to the pool's zero.
    std::uint32_t Add_VM_Constant(double value) {
        if (!Is_True(value)) return 0;
        const auto [entry, is_new] = indices.try_emplace(value, static_cast<std::uint32_t>(code.constants.size()));
        if (is_new) code.constants.push_back(value);
        return entry->second;
    }

    FunctionCode& code;
    // Starts with 1.0 at index 1, and zero is answered with index 0 without a lookup, so
    // code.constants must begin with 0.0 and 1.0.
    HashMap<double, std::uint32_t> indices{{1.0, 1}};
};

}  // namespace corvel
