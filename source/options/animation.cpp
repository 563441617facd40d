/*
 * Works out which frames a run renders and what clock value each one gets. Init_Frame_Range copies
 * the options into the shared `animation` state, narrows it to the requested subset, derives the
 * clock step and selects the first frame. Select_Frame then depends on that state, so it must not
 * be called before Init_Frame_Range.
 */
#include "options/animation.h"

#include <string>

#include "base/messages.h"
#include "math/numeric.h"
#include "options/render_options.h"

namespace corvel {
namespace {

constexpr int not_given = NumberOrFraction::not_given;

bool is_single_frame() {
    const int last = options.final_frame;
    // Equal first and last frames mean a single frame only when both are 0 or 1; a range from 5 to
    // 5 is still set up as an animation.
    return last == not_given || (options.initial_frame == last && (last == 0 || last == 1));
}

// A cyclic animation stops one step short of the final clock, where it would repeat its first frame.
double step_count() {
    // Counts the steps between frames, not the frames: 1 to 10 gives 9, or 10 if cyclic. The cast
    // comes first so that the subtraction cannot overflow an int.
    return static_cast<double>(animation.final_frame) - animation.initial_frame + (options.cyclic_animation ? 1 : 0);
}

double clock_step() {
    // An animation of one frame that is not cyclic has no steps, and this avoids dividing by zero.
    // A clock from 0 to 1 over frames 1 to 5 steps by 0.25, or by 0.2 if cyclic.
    return step_count() == 0.0 ? 0.0 : (animation.final_clock - animation.initial_clock) / step_count();
}

// Narrows the range and leaves each remaining frame the clock it has in the whole animation.
void apply_subset() {
    // These four are taken before anything is changed, because step_count and clock_step read the
    // very fields that are overwritten below.
    const double steps = step_count();
    const double step = clock_step();
    const double first = animation.initial_frame;
    const double last = animation.final_frame;
    const auto frame_of = [&](const NumberOrFraction& given, double origin, double otherwise) -> double {
        // A fraction takes precedence over a frame number and is rounded to the nearest whole
        // step.
        if (given.fraction > 0.0) return origin + std::trunc(steps * given.fraction + 0.5);
        return given.number == not_given ? otherwise : given.number;
    };
    const double subset_first = frame_of(options.subset_start, first, first);
    // In a cyclic animation the origin is one frame before the first, so that adjoining subsets do
    // not share a frame. With cyclic frames 1 to 10, an end of 0.5 gives 0 + 5 = 5 and a start of
    // 0.5 gives 1 + 5 = 6.
    const double subset_last = frame_of(options.subset_end, last - steps, last);

    // Both clocks move by whole steps, so the step that Init_Frame_Range computes from the
    // narrowed range is the same as before.
    animation.initial_clock += (subset_first - first) * step;
    animation.final_clock -= (last - subset_last) * step;
    animation.initial_frame = Saturate_To_Int(subset_first);
    animation.final_frame = Saturate_To_Int(subset_last);
    if (animation.final_frame < animation.initial_frame) {
        Report_Error("Final frame %d is less than Start Frame %d due to bad subset specification.",
                     animation.final_frame, animation.initial_frame);
    }
}

void set_up_animation() {
    if (options.clock != 0.0) {
        Report_Warning(0, "Attempted to set single clock value in multi frame\nanimation. Clock value overridden.");
    }
    animation.active = true;
    // Only the first frame needs a default here, since is_single_frame has already ruled out a
    // missing final frame.
    animation.initial_frame = options.initial_frame == not_given ? 1 : options.initial_frame;
    animation.final_frame = options.final_frame;
    animation.initial_clock = options.initial_clock;
    animation.final_clock = options.final_clock;
    if (animation.final_frame < animation.initial_frame) {
        Report_Error("Final frame %d is less than Start Frame %d.", animation.final_frame, animation.initial_frame);
    }
    // Measured before the subset lowers final_frame, so a subset 1 to 5 of 100 frames still gets
    // three digits.
    animation.frame_number_width = static_cast<int>(std::to_string(std::max(animation.final_frame, 0)).size());
    apply_subset();
}

}  // namespace

void Init_Frame_Range() {
    animation = AnimationState{};
    if (is_single_frame()) {
        animation.initial_clock = options.clock;
    } else {
        set_up_animation();
    }
    animation.clock_step = clock_step();
    Select_Frame(animation.initial_frame);
}

void Select_Frame(int number) {
    animation.current_frame = number;
    // Computed from the frame number rather than added up frame by frame, so rounding does not
    // build up and frames can be selected in any order.
    animation.clock =
        (static_cast<double>(number) - animation.initial_frame) * animation.clock_step + animation.initial_clock;
}

}  // namespace corvel
