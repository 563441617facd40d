/*
 * Turns the start and end options into a window of pixels, rounds the preview sizes down to powers
 * of two and fits the histogram grid to the picture. The results go back into `options`. The
 * window is worked out first, and its check of width and height also covers the histogram step,
 * which uses both.
 */
#include "options/render_window.h"

#include <algorithm>
#include <bit>

#include "base/messages.h"
#include "math/numeric.h"
#include "options/render_options.h"

namespace corvel {
namespace {

// Leaves room for the two eyes of a stereo picture and for the borders of the row buffers.
constexpr int largest_side = 1 << 28;

// A positive fraction wins over the number. Numbers count from 1, so 0 and 1 both give index 0,
// and 20 gives 19.
int first_index(const NumberOrFraction& start, int size) {
    const int number = start.fraction > 0.0 ? Saturate_To_Int(size * start.fraction) : start.number;
    return number > 0 ? number - 1 : 0;
}

// The last column counted from 1 equals the end counted from 0, so nothing is subtracted: 50 ends
// the window after index 49. A negative number means the full size.
int end_index(const NumberOrFraction& end, int size) {
    if (end.fraction > 0.0) return Saturate_To_Int(size * end.fraction);
    return end.number < 0 ? size : std::min(end.number, size);
}

void fix_window() {
    if (std::min(options.width, options.height) < 1 || std::max(options.width, options.height) > largest_side) {
        Report_Error("Illegal image size %d x %d.", options.width, options.height);
    }
    RenderWindow& window = options.window;
    window = {.first_column = first_index(options.start_column, options.width),
              .end_column = end_index(options.end_column, options.width),
              .first_row = first_index(options.start_row, options.height),
              .end_row = end_index(options.end_row, options.height)};
    if (window.first_column >= window.end_column) {
        Report_Error("Start column %d lies past the end column %d.", window.first_column + 1, window.end_column);
    }
    if (window.first_row >= window.end_row) {
        Report_Error("Start row %d lies past the end row %d.", window.first_row + 1, window.end_row);
    }
}

int Power_Of_Two_Floor(int positive) {
    return static_cast<int>(std::bit_floor(static_cast<unsigned>(positive)));
}

// Zero and negative sizes become 1 without a warning; 20 becomes 16 with one.
int power_of_two_size(int size, const char* option) {
    const int fitted = Power_Of_Two_Floor(std::max(size, 1));
    if (fitted < size) Report_Warning(0, "%s must be a power of 2. Changing to %d.", option, fitted);
    return fitted;
}

void fix_preview() {
    options.preview_start_size = power_of_two_size(options.preview_start_size, "Preview_Start_Size");
    const int end_size = power_of_two_size(options.preview_end_size, "Preview_End_Size");
    options.mosaic_preview = options.preview_start_size > 1;
    // A mosaic preview starts at 2 or more, so the lower bound never exceeds the upper one here.
    options.preview_end_size = std::clamp(end_size, options.mosaic_preview ? 2 : 1, options.preview_start_size);
}

// As many cells of a whole number of pixels as fit, no more than were asked for.
int fitted_cell_count(int cells, int pixels) {
    // The cell size is rounded up: 30 cells over 100 pixels need 4 pixels each, which leaves 25
    // cells.
    return cells <= 0 || cells >= pixels ? pixels : pixels / ((cells + pixels - 1) / cells);
}

}  // namespace

void Fix_Preview_Sizes() {
    fix_window();
    fix_preview();
    if (options.create_histogram) {
        options.histogram_columns = fitted_cell_count(options.histogram_columns, options.width);
        options.histogram_rows = fitted_cell_count(options.histogram_rows, options.height);
    }
}

}  // namespace corvel
