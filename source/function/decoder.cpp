// Follows a program's instruction words once, keeping track of the cell that holds the value of each register and slot.
// Moves, loads and stores only change that record; arithmetic becomes a step that writes a new cell.
#include <algorithm>
#include <utility>

#include "function/steps.h"

namespace corvel {
namespace {

using Address = std::uint32_t;

// A register, or a slot counted on from the last register.
using Location = std::uint32_t;
using Holders = Array<Cell>;

// A register or slot is tracked as the number of the cell that holds its value. Control flow is
// settled in drafts: a jump's target is first an index into drafts, filled in by join() or
// enter_loop(), and becomes a position in the final steps once lay_out_steps() knows how many
// copies precede each step.
class Decoder {
public:
    explicit Decoder(const FunctionCode& code) : code(code), first_constant(Frame_Size(code.signature)) {
        result.cells.resize(first_constant);
        result.cells.insert(result.cells.end(), code.constants.begin(), code.constants.end());
        // The k of the first instruction sizes the record for the whole run. It has to cover the
        // deepest frame together with the slots used there, as holders never grows.
        holders.assign(register_count + code.program.front().k(), constant(0));
        for (int i = 0; i < code.signature.parameter_count; ++i) slot(i) = i;

        // The top of a loop has to be recognised when decoding reaches it, but the jump back comes
        // later, so the ends are collected beforehand.
        for (Address at = 0; at < code.program.size(); ++at) {
            const Instruction instruction = code.program[at];
            if (instruction.opcode() == Opcode::Jmp && instruction.k() < at) loop_ends[instruction.k()] = at;
        }
    }

    DecodedProgram decode() && {
        for (address = 0; address < code.program.size(); ++address) {
            // Joining comes before entering a loop: jumps that arrive at a loop's top then land on
            // its entry copies, and the carriers start from the merged cells.
            if (const auto branches = arrivals.extract(address)) join(branches.mapped());
            if (const auto end = loop_ends.find(address); end != loop_ends.end()) enter_loop(end->second);
            decode(code.program[address]);
        }
        lay_out_steps();
        return std::move(result);
    }

private:
    // A jump learns only at its destination which values it has to take along.
    struct Draft {
        Step step;
        Array<Step> copies_before{};
        bool leaves_loop = false;  // so its copies are better made where it arrives, out of the way of every turn
    };

    // The record as it stood at the jump, kept as a copy because holders goes on changing. The
    // jump is an index since drafts may reallocate.
    struct Arrival {
        std::size_t jump;
        Holders holders;
    };

    struct Loop {
        Cell top;
        Address end;
        Array<std::pair<Location, Cell>> carried{};
    };

    Cell constant(std::uint32_t index) const { return first_constant + index; }
    Cell& slot(std::uint32_t index) { return holders[register_count + frame + index]; }
    Cell next_step() const { return static_cast<Cell>(drafts.size()); }
    void add(const Step& step) { drafts.push_back({step}); }

    Cell new_cells(std::size_t count) {
        const auto first = static_cast<Cell>(result.cells.size());
        result.cells.resize(first + count);
        return first;
    }

    // The operands come in by value, so they still name the old cells after the destination gets
    // its new one. With r0 in cell 7, r1 in cell 9 and 12 the next free cell, adding r1 to r0
    // computes cell 12 from 7 and 9, and another location that holds cell 7 is unaffected.
    void compute(Register destination, Action action, Cell a, Cell b = 0, std::uint32_t number = 0) {
        holders[destination] = new_cells(1);
        add({.action = action, .target = holders[destination], .a = a, .b = b, .number = number});
    }

    void decode(Instruction instruction) {
        const Register d = instruction.d();
        const std::uint32_t k = instruction.k();
        const Cell source = holders[instruction.s()];
        const Cell old = holders[d];
        const auto [left, right] = compared;

        switch (instruction.opcode()) {
            using enum Opcode;
            case Add: return compute(d, Action::Add, old, source);
            case Sub: return compute(d, Action::Subtract, old, source);
            case Mul: return compute(d, Action::Multiply, old, source);
            case Div: return compute(d, Action::Divide, old, source);
            case Neg: return compute(d, Action::Negate, source);
            case Abs: return compute(d, Action::Absolute, source);
            case AddI: return compute(d, Action::Add, old, constant(k));
            case SubI: return compute(d, Action::Subtract, old, constant(k));
            case MulI: return compute(d, Action::Multiply, old, constant(k));
            case Seq: return compute(d, Action::Equal, left, right);
            case Sne: return compute(d, Action::NotEqual, left, right);
            case Slt: return compute(d, Action::Less, left, right);
            // Swapped operands let two actions serve four orderings: 2 <= 5 is decided as 5 not
            // being less than 2, and Sgt turns 5 > 2 into 2 < 5.
            case Sle: return compute(d, Action::NotLess, right, left);
            case Sgt: return compute(d, Action::Less, right, left);
            case Sge: return compute(d, Action::NotLess, left, right);
            case Tne: return compute(d, Action::Truth, old);
            case Sys1:
                if (UnaryMath{k} == UnaryMath::Sqrt) return compute(r0, Action::SquareRoot, holders[r0]);
                return compute(r0, Action::Unary, holders[r0], 0, k);
            case Sys2: return compute(r0, Action::Binary, holders[r0], holders[r1], k);

            case Xeq: return add({.action = Action::FailIfZero, .a = old});
            case Xle: return add({.action = Action::FailUnlessPositive, .a = old});
            case Xdz: return add({.action = Action::FailIfBothZero, .a = old, .b = holders[r0]});
            case Rts: return add({.action = Action::Return, .a = holders[r0]});
            case Call: return call(code.callees[k]);

            case Blt: return is_extreme(k) ? take_extreme(Action::Maximum) : jump(Action::JumpIfLess, k, left, right);
            case Bgt: return is_extreme(k) ? take_extreme(Action::Minimum) : jump(Action::JumpIfLess, k, right, left);
            case Ble: return jump(Action::JumpUnlessLess, k, right, left);
            case Bge: return jump(Action::JumpUnlessLess, k, left, right);
            case Jmp:
                k < address ? repeat_loop() : jump(Action::Jump, k, 0, 0);
                // Nothing falls through from here, so the next join starts from the record of a
                // jump, not from what was decoded last.
                is_reachable = false;
                break;

            case Move: holders[d] = source; break;
            case LoadI: holders[d] = constant(k); break;
            case Load: holders[d] = slot(k); break;
            case Store: slot(k) = old; break;
            case Cmp: compared = {old, source}; break;
            case CmpI: compared = {old, constant(k)}; break;
            // Shifts the base that slot() adds: after a Push of 10 from frame 0, slot 0 is
            // location register_count + 10.
            case Push: frame += k; break;
            case Pop: frame -= k; break;
            default: break;
        }
    }

    void call(const FunctionID& callee) {
        const FunctionSignature& signature = Function_Signature(callee);
        CallSite site{callee.get(), {}};
        // The caller's slots hold the results first and the arguments after them. With a return
        // size of 3, argument 0 is in slot 3.
        for (int i = 0; i < signature.parameter_count; ++i) site.arguments.push_back(slot(signature.return_size + i));

        // The results take adjacent cells, so the step needs to name just the first. If that is
        // cell 20 and the return size is 3, slots 0 to 2 get cells 20 to 22. A float function gets
        // one cell, found through r0.
        holders[r0] = new_cells(std::max(signature.return_size, 1));
        for (int i = 0; i < signature.return_size; ++i) slot(i) = holders[r0] + i;
        add({.action = Action::Call, .target = holders[r0], .number = static_cast<std::uint32_t>(result.calls.size())});
        result.calls.push_back(std::move(site));
    }

    // min and max branch over one move. The branch is unpredictable, so they are better done without it.
    bool is_extreme(Address destination) const {
        // Tests just the distance and the opcode, while take_extreme() works on r1 and r0 whatever
        // was compared or moved. A branch over a single move must therefore be kept for choosing
        // between these two.
        return destination == address + 2 && code.program[address + 1].opcode() == Opcode::Move;
    }

    void take_extreme(Action action) {
        compute(r0, action, holders[r1], holders[r0]);
        // Skips the move, whose effect the new step includes. No arrival is recorded, so no join
        // happens behind it.
        ++address;
    }

    void jump(Action action, Address destination, Cell a, Cell b) {
        // Has to precede add(), so that the size of drafts is the index the jump is about to get.
        arrivals[destination].push_back({drafts.size(), holders});
        add({.action = action, .a = a, .b = b});
        // An unconditional jump is excluded because it needs its copies whenever it runs. With a
        // loop end of 40, a conditional jump to 41 leaves the loop and one to 40 does not.
        drafts.back().leaves_loop = action != Action::Jump && !loops.empty() && destination > loops.back().end;
    }

    // Where paths meet, a location that they hold in different cells gets a new cell, which each path fills.
    void join(const Array<Arrival>& jumps) {
        if (!is_reachable) holders = jumps.front().holders;
        for (Location location = 0; location < holders.size(); ++location) {
            const auto agrees = [&](const Arrival& arrival) { return arrival.holders[location] == holders[location]; };
            if (std::ranges::all_of(jumps, agrees)) continue;
            // A fresh cell can be filled in front of a conditional jump even if the jump is not
            // taken, since no earlier value is overwritten.
            const Cell shared = new_cells(1);
            for (const Arrival& arrival : jumps) {
                drafts[arrival.jump].copies_before.push_back({.target = shared, .a = arrival.holders[location]});
            }
            if (is_reachable) add({.target = shared, .a = holders[location]});
            holders[location] = shared;
        }
        // Set after the copies of the path that falls through, so arriving jumps skip these. If
        // that path added drafts 8 and 9, the jumps go to 10.
        for (const Arrival& arrival : jumps) drafts[arrival.jump].step.target = next_step();
        is_reachable = true;
    }

    // A loop passes values from one turn to the next only in the slots it stores to.
    void enter_loop(Address end) {
        Array<Location> stored;
        for (Address at = address; at < end; ++at) {
            // Takes k without the frame offset, so a value that has to last into the next turn
            // must be stored while frame is 0.
            if (code.program[at].opcode() == Opcode::Store) stored.push_back(register_count + code.program[at].k());
        }
        std::ranges::sort(stored);
        stored.erase(std::ranges::unique(stored).begin(), stored.end());

        Loop loop{.top = 0, .end = end};
        for (const Location location : stored) {
            const Cell carrier = new_cells(1);
            add({.target = carrier, .a = std::exchange(holders[location], carrier)});
            loop.carried.emplace_back(location, carrier);
        }
        // Taken after the entry copies, which must run once and not on every turn.
        loop.top = next_step();
        loops.push_back(std::move(loop));
    }

    void repeat_loop() {
        for (const auto& [location, carrier] : loops.back().carried) add({.target = carrier, .a = holders[location]});
        add({.action = Action::Repeat, .target = loops.back().top});
        // Makes the enclosing loop the innermost again for jump(). This relies on one jump back
        // for each loop.
        loops.pop_back();
    }

    // A jump out of a loop with values to take along goes first to those copies, after the end of the program.
    void lay_out_steps() {
        Array<Cell> positions;
        Array<std::pair<std::size_t, const Draft*>> detours;
        for (const Draft& draft : drafts) {
            // Noted before the copies go in, so that a jump to this draft runs them too. If draft
            // 4 starts at position 4 and has two copies in front, its step is at 6 and draft 5
            // starts at 7.
            positions.push_back(static_cast<Cell>(result.steps.size()));
            if (draft.leaves_loop && !draft.copies_before.empty()) {
                detours.emplace_back(result.steps.size(), &draft);
            } else {
                result.steps.insert(result.steps.end(), draft.copies_before.begin(), draft.copies_before.end());
            }
            result.steps.push_back(draft.step);
        }
        for (Step& step : result.steps) {
            // Depends on the order of the enum: actions whose target is a step stand from Jump
            // onwards, those that write a cell before it. This must run before the detours are
            // added, as their jumps already hold final positions.
            if (step.action >= Action::Jump) step.target = positions[step.target];
        }
        // For an exit at step 6 to step 20 with two copies and 30 steps so far, the exit goes to
        // 30, the copies take 30 and 31, and a jump at 32 leads to 20.
        for (const auto& [exit, draft] : detours) {
            const Cell destination = result.steps[exit].target;
            result.steps[exit].target = static_cast<Cell>(result.steps.size());
            result.steps.insert(result.steps.end(), draft->copies_before.begin(), draft->copies_before.end());
            result.steps.push_back({.action = Action::Jump, .target = destination});
        }
    }

    const FunctionCode& code;
    const Cell first_constant;
    DecodedProgram result;
    Array<Draft> drafts;

    Address address = 0;
    bool is_reachable = true;  // from the instruction before
    Holders holders;
    std::uint32_t frame = 0;
    // Holds cells, so a later change of the compared registers does no harm. It is not merged by
    // join(), so no join may come between a comparison and its use.
    std::pair<Cell, Cell> compared;

    HashMap<Address, Array<Arrival>> arrivals;
    HashMap<Address, Address> loop_ends;
    Array<Loop> loops;
};

}  // namespace

Cell Frame_Size(const FunctionSignature& signature) {
    // Leaves room for x, y and z even with fewer parameters: a float function of one parameter
    // gets 3 cells, a function with 5 parameters and 3 results gets 8.
    return signature.return_size + std::max(signature.parameter_count, 3);
}

DecodedProgram Decode_Program(const FunctionCode& code) {
    return Decoder(code).decode();
}

}  // namespace corvel
