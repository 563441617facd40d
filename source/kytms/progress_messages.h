// The two progress messages that the renderer sends too. They are defined with the engine's other messages.
#pragma once

namespace corvel {

// Announces a phase, such as "Building Photon Maps", with the position of the render.
void Send_RenderInfo(const char* phase);

// The frame's times so far. A trace that is still running gives its own seconds.
void Send_RenderTime(double trace_seconds = 0.0);

}  // namespace corvel
