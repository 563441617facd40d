// The frames of a run, with the shell-out commands around them.
#pragma once

namespace corvel {

// Call once the options are applied and `animation` is set up.
void Render_All_Frames();

}  // namespace corvel
