// The frames a run renders and the clock of each.
#pragma once

namespace corvel {

// For a single frame all frame numbers and the final clock are 0. In a subset, "initial" and "final" are the subset's.
struct AnimationState {
    bool active = false;
    int current_frame = 0;
    int initial_frame = 0;
    int final_frame = 0;
    double clock = 0.0;
    double initial_clock = 0.0;
    double final_clock = 0.0;
    double clock_step = 0.0;
    int frame_number_width = 1;  // the digits of the whole animation's last frame number
};

inline AnimationState animation;

// Fills `animation` from the options and selects the first frame.
void Init_Frame_Range();

void Select_Frame(int number);

}  // namespace corvel
