// Turns the options that depend on the picture's size into pixels.
#pragma once

namespace corvel {

// Works out the render window and fits the preview sizes and the histogram grid. Fatal if nothing is left to render.
void Fix_Preview_Sizes();

}  // namespace corvel
