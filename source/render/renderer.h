// The life of the renderer within one frame: set-up, one of the two row loops, release.
#pragma once

namespace corvel {

// Prepares the row buffers, the camera's projection and focal blur. The output file and the display must exist.
void Init_Renderer();
void Deinit_Renderer();

// Traces the render window with one ray per pixel, supersampling by method 1 when antialiasing is on.
void Trace_Rows();

// Traces the render window with antialiasing method 2; without antialiasing it is Trace_Rows.
void Trace_Rows_Adaptive();

}  // namespace corvel
