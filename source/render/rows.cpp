/*
 * Keeps each traced row back until the next is finished, then sends it to the output file. The
 * current line is filled between Begin_Row and Output_Line, which writes the row before it and
 * swaps the two buffers. The final row therefore stays unwritten until Output_Last_Line is called
 * separately. Init_Rows must come first, as it gives the buffers their width.
 */
#include "render/rows.h"
#include "render/buffers/vista_buffer.h"

#include <algorithm>
#include <utility>

#include "base/cooperate.h"
#include "base/frontend_hooks.h"
#include "base/memory.h"
#include "base/messages.h"
#include "base/statistics.h"
#include "options/animation.h"
#include "options/display_colour.h"
#include "options/render_options.h"
#include "render/line_progress.h"
#include "render/output_file.h"
#include "scene/frame.h"
#include "scene/global_settings.h"

namespace corvel {

namespace {

// The third buffer is scratch for output, so that writing a row leaves the weighted colours in
// previous untouched.
struct RowBuffers {
    Array<Colour> previous;
    Array<Colour> current;
    Array<Colour> unpremultiplied;
};

RowBuffers rows;

void print_row_status() {
    const auto gathered = static_cast<long>(frame_statistics[Counter::RadiositySamplesCalculated]);
    const bool radiosity = global_settings.radiosity.enabled;
    if (options.antialias && radiosity) {
        Status_Printf(" supersampled %d, %ld radiosity.", Row_Supersample_Count, gathered);
    } else if (options.antialias) {
        Status_Printf(" supersampled %d times.", Row_Supersample_Count);
    } else if (radiosity) {
        Status_Printf("  %ld radiosity samples.", gathered);
    }
    // The blanks cover the tail of a longer status, and the carriage return lets the next one
    // overwrite this.
    Status_Printf("       \r");
}

}  // namespace

void Init_Rows() {
    const Array<Colour> black(static_cast<std::size_t>(frame.output_width));
    rows = {black, black, black};
}

void Free_Rows() {
    rows = RowBuffers{};
}

std::span<Colour> Previous_Line() {
    return rows.previous;
}

std::span<Colour> Current_Line() {
    return rows.current;
}

void Begin_Row(int row) {
    Row_Supersample_Count = 0;
    Show_Line_Progress(row);
    Engine_Cooperate();
    Prune_Vista_Row(row);
}

void Output_Line(int row) {
    if (row > options.window.first_row) Output_Last_Line();
    if (options.verbose) print_row_status();
    // Current may now hold an older row's pixels instead of black, so the next row must overwrite
    // them.
    std::swap(rows.previous, rows.current);
}

void Output_Last_Line() {
    if (options.output_alpha) {
        std::ranges::transform(rows.previous, rows.unpremultiplied.begin(), Unpremultiply_Colour);
        Write_Output_Row(rows.unpremultiplied);
    } else {
        Write_Output_Row(rows.previous);
    }
}

void Plot_Pixel(int x, int y, const Colour& colour) {
    if (!display_open || y < options.window.first_row) return;
    const DisplayPixel pixel = Colour_To_Pixel(Unpremultiply_Colour(colour));
    Frontend_Display_Plot(x, y, pixel.red, pixel.green, pixel.blue, pixel.alpha);
}

Colour Unpremultiply_Colour(const Colour& colour) {
    if (!options.output_alpha) return colour;

    Colour result = colour;
    float alpha = std::clamp(1.0F - colour.transmit, 0.0F, 1.0F);
    const float brightest = std::max({colour.red, colour.green, colour.blue});
    // With transmit 0.75 and a brightest channel of 0.5, alpha rises from 0.25 to 0.5, transmit
    // becomes 0.5 and that channel comes out as 1.
    if (brightest > alpha) {
        alpha = brightest;
        result.transmit = 1.0F - brightest;
    }
    if (alpha != 0.0F) Set_Rgb(result, Rgb(colour) / alpha);
    return result;
}

bool Is_In_Other_Field(int row) {
    const bool odd_frame = animation.current_frame % 2 != 0;
    const bool odd_row = row % 2 != 0;
    // With odd_field set, odd frames leave out odd rows and even frames even rows; without it, the
    // reverse.
    return options.field_render && odd_row == (odd_frame == options.odd_field);
}

}  // namespace corvel
