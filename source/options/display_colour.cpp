/*
 * Takes a colour to the display in two separate steps: gamma correction on the floating-point
 * channels, then conversion to integers from 0 to 255. The outline drawing takes a converted pixel
 * and plots it point by point.
 */
#include "options/display_colour.h"

#include <cmath>

#include "base/frontend_hooks.h"
#include "math/numeric.h"
#include "options/render_options.h"

namespace corvel {
namespace {

constexpr char grey_palette = 'G';

int to_channel(double value) {
    // Clamped after the conversion, so over-bright and negative channels end at 255 and 0.
    return std::clamp(Saturate_To_Int(value * max_display_value), 0, max_display_value);
}

}  // namespace

void Gamma_Correct_Colour(Colour& colour) {
    if (!options.gamma_correct) return;
    const auto correct = [](double value) { return std::pow(value, double{options.gamma_exponent}); };
    // Transmit is corrected through its complement, and filter is passed on unchanged.
    colour = Make_Colour(correct(colour.red), correct(colour.green), correct(colour.blue), colour.filter,
                         1.0 - correct(1.0 - colour.transmit));
}

DisplayPixel Colour_To_Pixel(const Colour& colour) {
    if (options.palette == grey_palette) {
        // In doubles the three weights add up to just under 1, which would keep white from being white.
        const int grey = to_channel(static_cast<float>(Grey(colour)));
        return {grey, grey, grey, 0};
    }
    return {to_channel(colour.red), to_channel(colour.green), to_channel(colour.blue), to_channel(colour.transmit)};
}

void Draw_Rectangle_Outline(int x1, int y1, int x2, int y2, const DisplayPixel& pixel) {
    const auto plot = [&](int x, int y) {
        Frontend_Display_Plot(x, y, pixel.red, pixel.green, pixel.blue, pixel.alpha);
    };
    // Needs x1 <= x2 and y1 <= y2, or sides go missing. Corners are plotted twice.
    for (int x = x1; x <= x2; ++x) {
        plot(x, y1);
        plot(x, y2);
    }
    for (int y = y1; y <= y2; ++y) {
        plot(x1, y);
        plot(x2, y);
    }
}

}  // namespace corvel
