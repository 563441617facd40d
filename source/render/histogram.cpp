/*
 * Adds up the time spent on pixels in a coarse grid of cells and writes the grid as a table or a
 * grey picture. Init_Histogram sizes the grid, Time_Histogram_Pixel is called in pairs around a
 * pixel, and Write_Histogram has to come before Destroy_Histogram. An empty `cells` array is the
 * switch that turns timing and writing off.
 */
#include "render/histogram.h"

#include <algorithm>
#include <cinttypes>
#include <cstdint>

#include "base/file_stream.h"
#include "base/frontend_hooks.h"
#include "base/memory.h"
#include "base/messages.h"
#include "base/scoped_value.h"
#include "image/image_file.h"
#include "options/render_options.h"

namespace corvel {
namespace {

constexpr std::uint64_t nanoseconds_per_microsecond = 1000;
constexpr int image_bits = 12;

// Nanoseconds, row by row; empty when no histogram is wanted.
Array<std::uint64_t> cells;

// The pixel must lie inside the picture. Multiplying before dividing spreads the cells evenly, and
// 64 bits keep the product from overflowing: with 48 rows over a height of 480, y = 100 falls in
// row 4800 / 480 = 10.
std::uint64_t& cell_at_pixel(int x, int y) {
    const std::int64_t row = std::int64_t{y} * options.histogram_rows / options.height;
    const std::int64_t column = std::int64_t{x} * options.histogram_columns / options.width;
    return cells[static_cast<std::size_t>(row * options.histogram_columns + column)];
}

bool write_table() {
    const OutputStreamPtr file = New_Output_Stream(options.histogram_name, FileKind::CSV);
    if (!file) return false;
    const auto columns = static_cast<std::size_t>(options.histogram_columns);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // Values are padded with zeros to ten digits, so 1234567 ns is written as 0000001234. The
        // last column of a row ends the line instead of adding a comma.
        FileStream_Printf(*file, "%010" PRIu64 "%s", cells[i] / nanoseconds_per_microsecond,
                          (i + 1) % columns == 0 ? "\n" : ", ");
    }
    return FileStream_Close(*file);
}

// The image writers take their settings from the options. These ask for a plain grey picture.
RenderOptions grey_image_options() {
    RenderOptions grey = options;
    grey.hf_gray_16 = true;
    grey.bits_per_colour = image_bits;
    grey.output_alpha = grey.gamma_correct = grey.buffer_output = grey.continue_trace = grey.to_stdout = false;
    // The picture shows the whole grid even if a smaller window was rendered.
    grey.window = {.end_column = options.width, .end_row = options.height};
    return grey;
}

// The slowest cell is white.
bool write_image(ImageFileType format) {
    // The settings must be in place before the file is opened. The guard restores the caller's
    // options on both ways out, including a failed open.
    const ScopedValue guard(options, grey_image_options());
    const auto image =
        Open_Image_File(format, options.histogram_name, options.width, options.height, ImageFileMode::Write, 0);
    if (!image) return false;

    // The floor of 1 avoids dividing by zero when no time was recorded. Taking the maximum needs
    // at least one cell, which Write_Histogram ensures.
    const auto slowest = static_cast<double>(std::max<std::uint64_t>(std::ranges::max(cells), 1));
    Array<Colour> row(static_cast<std::size_t>(options.width));
    for (int y = 0; y < options.height; ++y) {
        for (int x = 0; x < options.width; ++x) {
            // Pixels of one cell share a grey level: a cell of 250 against a slowest of 1000 gives
            // 0.25.
            const double share = static_cast<double>(cell_at_pixel(x, y)) / slowest;
            row[static_cast<std::size_t>(x)] = Make_Colour(share, share, share);
        }
        image->Write_Line(row);
    }
    image->Finish();
    return true;
}

// False means that the file could not be written and leads to the warning in Write_Histogram.
bool write_file() {
    switch (options.histogram_type) {
        case HistogramType::CSV: return write_table();
        case HistogramType::System: return write_image(IMG_SYS);
        case HistogramType::PPM: return write_image(IMG_PPM);
        case HistogramType::Targa: return write_image(IMG_TGA);
        case HistogramType::PNG: return write_image(IMG_PNG);
        case HistogramType::None: break;
    }
    return true;
}

}  // namespace

void Init_Histogram() {
    if (!options.create_histogram) return;
    cells.assign(static_cast<std::size_t>(options.histogram_columns) * static_cast<std::size_t>(options.histogram_rows),
                 0);
}

void Time_Histogram_Pixel(int x, int y, bool start) {
    // Positions outside the picture are legal and ignored, such as row -1, where Trace_Rows begins
    // when it antialiases from row 0.
    if (cells.empty() || x < 0 || x >= options.width || y < 0 || y >= options.height) return;
    if (start) {
        Frontend_Timer_Start();
    } else {
        Frontend_Timer_Stop();
        // Times accumulate, so a pixel that is timed again adds to its cell.
        cell_at_pixel(x, y) += Frontend_Timer_Elapsed();
    }
}

void Write_Histogram() {
    if (cells.empty()) return;
    Status_Printf("\nWriting histogram file '%s'", options.histogram_name.c_str());
    if (!write_file()) Report_Warning(0, "Cannot open file %s for histogram output.", options.histogram_name.c_str());
}

void Destroy_Histogram() {
    // Assigning a new array also turns timing off until the next Init_Histogram.
    cells = Array<std::uint64_t>{};
}

}  // namespace corvel
