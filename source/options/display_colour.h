// The last steps from a traced colour to a pixel on the display.
#pragma once

#include "math/colour.h"

namespace corvel {

constexpr int max_display_value = 255;

// Whether the front end has opened a display for the current frame.
inline bool display_open = false;

struct DisplayPixel {
    int red = 0;
    int green = 0;
    int blue = 0;
    int alpha = 0;  // the colour's transmit
};

// Applies the scene's assumed_gamma, if it set one that differs from the display's.
void Gamma_Correct_Colour(Colour& colour);

// Truncates each channel; with the grey palette all three get the luminance.
DisplayPixel Colour_To_Pixel(const Colour& colour);

// Draws the four sides, corners included, through Frontend_Display_Plot.
void Draw_Rectangle_Outline(int x1, int y1, int x2, int y2, const DisplayPixel& pixel);

}  // namespace corvel
