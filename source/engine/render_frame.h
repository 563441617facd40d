// One frame from start to finish: parse, set up, trace, release, report.
#pragma once

namespace corvel {

// Adds what it counts to `frame_statistics`. It may change the options that a scene can overrule.
void Render_Frame();

// Releases whatever a frame has set up, however far it got. Never fails.
void Release_Frame_Components();

}  // namespace corvel
