// The plain row loop and antialiasing method 1: every pixel gets one ray through its centre, and two neighbours that
// differ too much are both replaced by the mean of a grid of samples.
#include <cstdint>
#include <utility>

#include "base/cooperate.h"
#include "base/frontend_hooks.h"
#include "base/memory.h"
#include "base/statistics.h"
#include "options/render_options.h"
#include "render/jitter.h"
#include "render/line_progress.h"
#include "render/pixel.h"
#include "render/renderer.h"
#include "render/rows.h"
#include "render/stereo/stereo.h"
#include "render/stereo/stereo_cache.h"
#include "scene/frame.h"

namespace corvel {

namespace {

// Which pixels of the two buffered rows have been supersampled already.
struct SupersampledFlags {
    Array<std::uint8_t> previous;
    Array<std::uint8_t> current;
};

// The colour holds the pixel's centre sample. An odd grid has a point there, for which that sample stands; an even
// grid gets it as one sample more.
void Supersample_Pixel(Colour& colour, int x, int y) {
    const int n = options.antialias_depth;
    if (n <= 1) return;
    Count(Counter::PixelsSupersampled);

    int samples = 1;
    for (int across = 1 - n; across < n; across += 2) {
        for (int down = 1 - n; down < n; down += 2) {
            if (across == 0 && down == 0) continue;
            const UVVector jitter = Next_Jitter(x, y, 1.0 / n);
            colour += Trace_Sample(x + across / (2.0 * n) + jitter.u, y + down / (2.0 * n) + jitter.v);
            ++samples;
        }
    }
    colour /= samples;
}

bool differ(const Colour& a, const Colour& b) {
    return Colour_Distance_RGBF(a, b) >= frame.aa_threshold;
}

void supersample_neighbour(Colour& colour, std::uint8_t& done, int x, int y) {
    if (done) return;
    Supersample_Pixel(colour, x, y);
    done = true;
    ++Row_Supersample_Count;
    Plot_Pixel(Output_Column(x), y, colour);
}

void antialias_pixel(SupersampledFlags& flags, int x, int y) {
    const int slot = Output_Column(x);
    const std::span<Colour> line = Current_Line();
    const std::span<Colour> line_above = Previous_Line();
    Colour& colour = line[slot];

    const bool edge_on_left = x > options.window.first_column && differ(line[slot - 1], colour);
    const bool edge_above = y >= options.window.first_row && !options.field_render && differ(line_above[slot], colour);
    flags.current[slot] = edge_on_left || edge_above;
    if (!flags.current[slot]) return;

    // Borrowing a nearby hit would undo the point of a supersample.
    Set_StereoCache_Search_Width(0);
    if (edge_on_left) supersample_neighbour(line[slot - 1], flags.current[slot - 1], x - 1, y);
    if (edge_above) supersample_neighbour(line_above[slot], flags.previous[slot], x, y - 1);
    Supersample_Pixel(colour, x, y);
    Frontend_Assign_Pixel(slot, y, colour);
    ++Row_Supersample_Count;
}

void trace_row(SupersampledFlags& flags, int y) {
    const bool in_field = y >= options.window.first_row && !Is_In_Other_Field(y);
    const bool antialias = options.antialias && (in_field || !options.field_render);
    const std::span<Colour> line = Current_Line();

    Begin_Row(y);
    For_Each_Pixel_Of_Row([&](int x) {
        const int slot = Output_Column(x);
        Set_StereoCache_Search_Width(options.antialias_depth);
        Trace_Pixel(x, y, line[slot]);
        if (antialias) antialias_pixel(flags, x, y);
        Plot_Pixel(slot, y, line[slot]);
        Frontend_Assign_Pixel(slot, y, line[slot]);
    });
    Advance_StereoCache_Band();
    Output_Line(y);
    std::swap(flags.previous, flags.current);
}

}  // namespace

void Trace_Rows() {
    const RenderWindow& window = options.window;
    if (window.first_row >= window.end_row) return;

    const Array<std::uint8_t> none(Current_Line().size());
    SupersampledFlags flags{none, none};

    // The first row needs upper neighbours too; the extra row that supplies them is neither shown nor written.
    const int first_row = options.antialias ? window.first_row - 1 : window.first_row;
    for (int y = first_row; y < window.end_row; ++y) {
        if (options.antialias || !Is_In_Other_Field(y)) {
            trace_row(flags, y);
        } else if (y > window.first_row) {
            Output_Last_Line();
        }
    }
    current_row = 0;
    Output_Last_Line();
}

}  // namespace corvel
