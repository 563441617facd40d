// Shortens a decoded program. Running a step costs more than the arithmetic in it, so fewer steps mean more speed.
#include <optional>
#include <utility>

#include "function/steps.h"

namespace corvel {
namespace {

bool only_computes(const Step& step) {
    return step.action < Action::FailIfZero;
}

bool is_jump(const Step& step) {
    return step.action >= Action::Jump;
}

// Operands that an action does not have are cell 0, a parameter, so counting them does no harm.
template <typename Visit>
void for_each_input(const DecodedProgram& program, const Step& step, Visit visit) {
    for (const Cell cell : {step.a, step.b, step.c}) visit(cell);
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

// The one step that does the work of two, of which the second reads the result of the first.
std::optional<Step> fuse(const Step& first, const Step& second) {
    const bool is_left = second.a == first.target;
    const Cell other = is_left ? second.b : second.a;
    const auto fused = [&](Action action) { return Step{action, second.target, first.a, first.b, other}; };

    if (second.action == Action::Copy) return Step{first.action, second.target, first.a, first.b, first.c, first.number};
    if (first.action == Action::Multiply) {
        if (second.action == Action::Add) return fused(Action::ProductPlus);
        if (second.action == Action::Subtract) return fused(is_left ? Action::ProductMinus : Action::MinusProduct);
        if (second.action == Action::Multiply) return fused(Action::ProductTimes);
    } else if (first.action == Action::Add) {
        if (second.action == Action::Add) return fused(Action::SumPlus);
        if (second.action == Action::Multiply) return fused(Action::SumTimes);
    }
    return std::nullopt;
}

void fuse_neighbours(DecodedProgram& program) {
    Array<Step>& steps = program.steps;
    Array<std::uint32_t> readers(program.cells.size());
    Array<bool> is_destination(steps.size());
    for (const Step& step : steps) {
        for_each_input(program, step, [&](Cell cell) { ++readers[cell]; });
        if (is_jump(step)) is_destination[step.target] = true;
    }

    Array<bool> kept(steps.size(), true);
    for (std::size_t i = 1; i < steps.size(); ++i) {
        const Step& first = steps[i - 1];
        const bool feeds_next = only_computes(first) && (steps[i].a == first.target || steps[i].b == first.target);
        if (!feeds_next || readers[first.target] != 1 || is_destination[i]) continue;
        if (const std::optional<Step> fused = fuse(first, steps[i])) {
            steps[i] = *fused;
            kept[i - 1] = false;
        }
    }
    keep_only(program, kept);
}

}  // namespace

void Tighten_Program(DecodedProgram& program) {
    drop_unused_steps(program);
    fuse_neighbours(program);
}

}  // namespace corvel
