// The render-time histogram: how long the pixels in each cell of a grid over the picture took.
#pragma once

namespace corvel {

// These do nothing unless Create_Histogram is on. Render_Frame calls the first three.
void Init_Histogram();
void Write_Histogram();
void Destroy_Histogram();

// Call with `start` true before a pixel is traced and false after it.
void Time_Histogram_Pixel(int x, int y, bool start);

}  // namespace corvel
