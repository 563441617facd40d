// Shortens a decoded program. Running a step costs more than the arithmetic in it, so fewer steps mean more speed.
#include <algorithm>
#include <optional>
#include <utility>

#include "function/function_entry.h"
#include "function/steps.h"

namespace corvel {
namespace {

bool only_computes(const Step& step) {
    return step.action < Action::FailIfZero;
}

bool is_jump(const Step& step) {
    return step.action >= Action::Jump;
}

bool writes_target(const Step& step) {
    return only_computes(step) || step.action == Action::GuardedDivide || step.action == Action::GuardedIncrement;
}

// Operands that an action does not have are cell 0, a parameter, so counting them does no harm.
template <typename Visit>
void for_each_input(const DecodedProgram& program, const Step& step, Visit visit) {
    for (const Cell cell : {step.a, step.b, step.c, step.d}) visit(cell);
    if (step.action != Action::Call) return;
    for (const Cell cell : program.calls[step.number].arguments) visit(cell);
}

void keep_only(DecodedProgram& program, const Array<bool>& kept) {
    Array<Step> steps;
    Array<Cell> positions;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        positions.push_back(static_cast<Cell>(steps.size()));
        if (kept[i]) steps.push_back(program.steps[i]);
    }
    for (Step& step : steps) {
        if (is_jump(step)) step.target = positions[step.target];
    }
    program.steps = std::move(steps);
}

// A loop's values are read before they are written, so it can take several passes to find all that is needed.
void drop_unused_steps(DecodedProgram& program) {
    Array<bool> is_read(program.cells.size());
    Array<bool> kept(program.steps.size());
    for (bool found_more = true; std::exchange(found_more, false);) {
        for (std::size_t i = kept.size(); i-- > 0;) {
            const Step& step = program.steps[i];
            if (kept[i] || (only_computes(step) && !is_read[step.target])) continue;
            kept[i] = found_more = true;
            for_each_input(program, step, [&](Cell cell) { is_read[cell] = true; });
        }
    }
    keep_only(program, kept);
}

// The one step that does the work of two, if the second reads the result of the first and there is such an action.
std::optional<Step> fuse(const Step& first, const Step& second) {
    using enum Action;
    const Cell link = first.target;
    const auto are = [&](Action earlier, Action later) { return first.action == earlier && second.action == later; };
    const auto fused = [&](Action action, Cell b, Cell c = 0, Cell d = 0) {
        return Step{
            .action = action, .target = second.target, .a = first.a, .b = b, .c = c, .d = d, .number = first.number};
    };

    if (are(Multiply, ProductPlus) && second.c == link) return fused(TwoProducts, first.b, second.a, second.b);
    if (second.a != link && second.b != link) return std::nullopt;
    const bool is_left = second.a == link;
    const Cell other = is_left ? second.b : second.a;

    if (second.action == Copy) return fused(first.action, first.b, first.c, first.d);
    if (are(Multiply, Add)) return fused(ProductPlus, first.b, other);
    if (are(ProductPlus, Add)) return fused(ProductSums, first.b, first.c, other);
    if (are(Multiply, Subtract)) return fused(is_left ? ProductMinus : MinusProduct, first.b, other);
    if (are(Multiply, Multiply)) return fused(Triple, first.b, other);
    if (are(Triple, Add)) return fused(TriplePlus, first.b, first.c, other);
    if (are(Triple, Subtract) && !is_left) return fused(MinusTriple, first.b, first.c, other);
    if (are(Add, Add)) return fused(SumPlus, first.b, other);
    if (are(Add, Multiply)) return fused(SumTimes, first.b, other);
    if (are(Absolute, Add)) return fused(AbsolutePlus, other);
    if (are(SquareRoot, Add)) return fused(RootPlus, other);
    return std::nullopt;
}

struct Uses {
    Array<std::uint32_t> readers;  // by cell
    Array<bool> is_destination;    // by step
};

Uses uses_of(const DecodedProgram& program) {
    Uses uses{Array<std::uint32_t>(program.cells.size()), Array<bool>(program.steps.size())};
    for (const Step& step : program.steps) {
        for_each_input(program, step, [&](Cell cell) { ++uses.readers[cell]; });
        if (is_jump(step)) uses.is_destination[step.target] = true;
    }
    return uses;
}

// A division with the test of its divisor before it, and the step of a loop variable with the test that it moved.
void fuse_guards(DecodedProgram& program) {
    using enum Action;
    Array<Step>& steps = program.steps;
    const auto [readers, is_destination] = uses_of(program);
    const auto straight = [&](std::size_t from, std::size_t to) {
        if (to >= steps.size()) return false;
        for (std::size_t i = from; i <= to; ++i) {
            if (is_destination[i]) return false;
        }
        return true;
    };

    Array<bool> kept(steps.size(), true);
    for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
        Step& step = steps[i];
        const Step& next = steps[i + 1];
        if (step.action == FailIfZero && next.action == Divide && next.b == step.a && straight(i + 1, i + 1)) {
            steps[i + 1].action = GuardedDivide;
            kept[i] = false;
        } else if (step.action == Add && next.action == Subtract && next.a == step.target && next.b == step.a &&
                   readers[next.target] == 1 && straight(i + 1, i + 2) && steps[i + 2].action == FailIfZero &&
                   steps[i + 2].a == next.target) {
            step.action = GuardedIncrement;
            kept[i + 1] = kept[i + 2] = false;
            i += 2;
        }
    }
    keep_only(program, kept);
}

// A copy of a value that was worked out shortly before in the same run of steps, for nothing else, is saved by
// working the value out in the copy's place.
void coalesce_copies(DecodedProgram& program) {
    constexpr std::size_t most_searched = 64;
    Array<Step>& steps = program.steps;
    const auto [readers, is_destination] = uses_of(program);
    Array<std::uint32_t> writers(program.cells.size());
    for (const Step& step : steps) {
        if (writes_target(step)) ++writers[step.target];
    }

    Array<bool> kept(steps.size(), true);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step copy = steps[i];
        if (copy.action != Action::Copy || readers[copy.a] != 1 || writers[copy.a] != 1) continue;
        for (std::size_t k = i; k-- > 0 && i - k <= most_searched && !is_destination[k + 1];) {
            Step& step = steps[k];
            if (!kept[k]) continue;
            if (writes_target(step) && step.target == copy.a) {
                step.target = copy.target;
                kept[i] = false;
                break;
            }
            bool touches = !writes_target(step) || step.target == copy.target;
            for_each_input(program, step, [&](Cell cell) { touches = touches || cell == copy.target; });
            if (touches) break;
        }
    }
    keep_only(program, kept);
}

void fuse_neighbours(DecodedProgram& program) {
    Array<Step>& steps = program.steps;
    const auto [readers, is_destination] = uses_of(program);

    Array<bool> kept(steps.size(), true);
    Array<std::size_t> run;  // the steps kept since the last one that can be jumped to
    for (std::size_t i = 0; i < steps.size(); run.push_back(i++)) {
        if (is_destination[i]) run.clear();
        while (!run.empty()) {
            const Step& first = steps[run.back()];
            const bool is_read_once = only_computes(first) && readers[first.target] == 1;
            const std::optional<Step> fused = is_read_once ? fuse(first, steps[i]) : std::nullopt;
            if (!fused) break;
            steps[i] = *fused;
            kept[run.back()] = false;
            run.pop_back();
        }
    }
    keep_only(program, kept);
}

// The cells that a step sets.
template <typename Visit>
void for_each_output(const DecodedProgram& program, const Step& step, Visit visit) {
    if (writes_target(step)) visit(step.target);
    if (step.action != Action::Call) return;
    const int results = std::max(program.calls[step.number].callee->signature.return_size, 1);
    for (int i = 0; i < results; ++i) visit(step.target + i);
}

// Work that comes out the same in every turn of the loop that ends at this step is done once, before its first turn.
void hoist_out_of_loop(DecodedProgram& program, std::size_t end) {
    Array<Step>& steps = program.steps;
    const std::size_t top = steps[end].target;
    const auto is_inside = [&](std::size_t i) { return i >= top && i <= end; };
    Array<std::uint32_t> writers(program.cells.size());
    Array<std::uint32_t> writers_inside(program.cells.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (is_jump(steps[i]) && is_inside(steps[i].target) && !is_inside(i)) return;
        for_each_output(program, steps[i], [&](Cell cell) { ++writers[cell]; });
        if (is_inside(i)) for_each_output(program, steps[i], [&](Cell cell) { ++writers_inside[cell]; });
    }

    Array<bool> is_hoisted(steps.size());
    Array<Step> hoisted;
    for (std::size_t i = top; i < end; ++i) {
        const Step& step = steps[i];
        if (!only_computes(step) || writers[step.target] != 1) continue;
        bool is_invariant = true;
        for_each_input(program, step, [&](Cell cell) { is_invariant = is_invariant && writers_inside[cell] == 0; });
        if (!is_invariant) continue;
        is_hoisted[i] = true;
        hoisted.push_back(step);
        writers_inside[step.target] = 0;
    }
    if (hoisted.empty()) return;

    // A jump to a step that has gone goes to the next one that stays.
    Array<Cell> positions(steps.size());
    for (std::size_t i = 0; i < top; ++i) positions[i] = static_cast<Cell>(i);
    Cell next = static_cast<Cell>(top + hoisted.size());
    for (std::size_t i = top, after = 0; i < steps.size(); ++i) {
        if (is_inside(i) && is_hoisted[i]) continue;
        positions[i] = next++;
        for (; after < i; ++after) {
            if (after >= top && is_hoisted[after]) positions[after] = positions[i];
        }
    }
    Array<Step> reordered(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(top));
    reordered.insert(reordered.end(), hoisted.begin(), hoisted.end());
    for (std::size_t i = top; i < steps.size(); ++i) {
        if (!(is_inside(i) && is_hoisted[i])) reordered.push_back(steps[i]);
    }
    for (Step& step : reordered) {
        if (is_jump(step)) step.target = positions[step.target];
    }
    steps = std::move(reordered);
}

void hoist_loop_invariants(DecodedProgram& program) {
    for (std::size_t i = 0; i < program.steps.size(); ++i) {
        if (program.steps[i].action == Action::Repeat) hoist_out_of_loop(program, i);
    }
}

}  // namespace

void Tighten_Program(DecodedProgram& program) {
    drop_unused_steps(program);
    fuse_guards(program);
    fuse_neighbours(program);
    coalesce_copies(program);
    hoist_loop_invariants(program);
}

}  // namespace corvel
