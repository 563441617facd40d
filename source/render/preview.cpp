/*
 * Draws the picture in passes of shrinking square blocks, tracing one pixel for each block that
 * needs it. for_each_block walks the render window row by row and hands every block to a pass's
 * own tracer, which samples it and paints it when a display is open. The mosaic repeats no pixel
 * that an earlier pass has traced, while the radiosity pretrace samples near the middle of each
 * block and smooths the small ones through BlockBlender. That class relies on the walk's order:
 * left to right, with end_row after each row.
 */
#include "render/preview.h"

#include <algorithm>
#include <utility>

#include "base/cooperate.h"
#include "base/frontend_hooks.h"
#include "base/memory.h"
#include "base/messages.h"
#include "base/scoped_value.h"
#include "base/statistics.h"
#include "math/numeric.h"
#include "options/display_colour.h"
#include "options/render_options.h"
#include "render/focal_blur.h"
#include "render/line_progress.h"
#include "render/pixel.h"
#include "render/radiosity/radiosity.h"
#include "render/refraction.h"
#include "scene/frame.h"
#include "surface/random.h"

namespace corvel {

namespace {

constexpr int smallest_block = 2;
constexpr int largest_block = 1 << 30;
constexpr int default_pretrace_block = 8;
constexpr int largest_blended_block = 8;
constexpr int status_line_width = 70;

// A square of pixels, which may jut out of the render window on the right and below.
struct Block {
    int x;
    int y;
    int size;

    // Counted from the window's edge, not the picture's, so that it can index BlockBlender's rows.
    int column() const { return (x - options.window.first_column) / size; }
    int row() const { return (y - options.window.first_row) / size; }
    // Exclusive and cut at the window: with an end column of 100, a block of size 8 at 96 ends at
    // 100, not 104.
    int end_x() const { return std::min(x + size, options.window.end_column); }
    int end_y() const { return std::min(y + size, options.window.end_row); }
};

// Calls `trace(block)` for the blocks of one pass, and `end_row()` after each row of them.
template <typename Tracer, typename RowEnd>
void for_each_block(int size, Tracer trace, RowEnd end_row) {
    // What eye 0 would file here for eye 1 must not find its way into the picture.
    const ScopedValue no_stereo_cache(options.stereo_cache, false);

    const RenderWindow& window = options.window;
    for (int y = window.first_row; y < window.end_row; y += size) {
        Show_Line_Progress(y, size);
        Engine_Cooperate();
        for (int x = window.first_column; x < window.end_column; x += size) {
            Check_User_Abort();
            trace(Block{x, y, size});
        }
        end_row();
    }
    current_row = 0;
}

void fill_block(const Block& block, const DisplayPixel& pixel) {
    // The rectangle takes its last column and row inclusively, hence the subtraction.
    Frontend_Display_Plot_Rect(block.x, block.y, block.end_x() - 1, block.end_y() - 1, pixel.red, pixel.green,
                               pixel.blue, pixel.alpha);
}

// Step 0 gives `from` exactly, and `to` is reached only at step == steps. From 0 to 255, step 3 of
// 4 gives 765 / 4 = 191 in whole numbers.
DisplayPixel blend(const DisplayPixel& from, const DisplayPixel& to, int step, int steps) {
    const auto mix = [&](int a, int b) { return (a * (steps - step) + b * step) / steps; };
    return {mix(from.red, to.red), mix(from.green, to.green), mix(from.blue, to.blue), mix(from.alpha, to.alpha)};
}

// Shows the blocks of one pass as gradients: a block's own sample stands at its lower right corner, and those of the
// three blocks before it at the others.
class BlockBlender {
public:
    void show(const Block& block, const DisplayPixel& own) {
        // Must come first: in the top row `row_above` is this same array, and its entry for this
        // column has to exist before it is read.
        current_.push_back(own);
        // With no row above, the current one stands in, so the top row blends only from left to
        // right. In the first column the block's own colour replaces both left corners.
        const Array<DisplayPixel>& row_above = previous_.empty() ? current_ : previous_;
        const int column = block.column();
        const DisplayPixel above = row_above[column];
        const DisplayPixel above_left = column > 0 ? row_above[column - 1] : own;
        const DisplayPixel left = column > 0 ? current_[column - 1] : own;

        // The first pixel takes the colour of the block above and to the left. The block's own
        // colour is approached but not reached: in a block of 8 the last step is 7 of 8.
        for (int y = block.y; y < block.end_y(); ++y) {
            const DisplayPixel start = blend(above_left, left, y - block.y, block.size);
            const DisplayPixel end = blend(above, own, y - block.y, block.size);
            for (int x = block.x; x < block.end_x(); ++x) {
                const DisplayPixel pixel = blend(start, end, x - block.x, block.size);
                Frontend_Display_Plot(x, y, pixel.red, pixel.green, pixel.blue, pixel.alpha);
            }
        }
    }

    void end_row() {
        // The finished row becomes the one above. Without the clearing, the next row's colours
        // would be appended behind old ones and the column indices would be wrong.
        std::swap(previous_, current_);
        current_.clear();
    }

private:
    Array<DisplayPixel> previous_;
    Array<DisplayPixel> current_;
};

struct BlockSizes {
    int start;
    int end;
};

BlockSizes pretrace_sizes(BlockSizes sizes) {
    // A start of 1 asks for the scene's settings, which are fractions of the picture's longer
    // side. With a side of 1280, 0.0625 and 0.015625 give 80 and 20, and so passes of 80, 40 and
    // 20.
    if (sizes.start == 1) {
        const RadiositySettings& settings = global_settings.radiosity;
        if (settings.pretrace_start == 0.0 || settings.pretrace_end == 0.0) {
            return {default_pretrace_block, default_pretrace_block};
        }
        const int side = std::max(frame.eye_width, frame.screen_height);
        sizes = {Saturate_To_Int(side * settings.pretrace_start), Saturate_To_Int(side * settings.pretrace_end)};
    }
    const int start = std::clamp(sizes.start, smallest_block, largest_block);
    // The end may not exceed the start, so at least one pass runs: 16 and 32 become 16 and 16.
    return {start, std::clamp(sizes.end, smallest_block, start)};
}

// The pixel lies up to one off the block's middle, which keeps the samples from forming a visible grid.
Colour trace_near_middle(const Block& block) {
    // A block of size 8 at 8 is sampled at column 11, 12 or 13.
    const int x = block.x + block.size / 2 - 1 + Random_Number() % 3;
    const int y = block.y + block.size / 2 - 1 + Random_Number() % 3;
    Colour colour;
    Trace_Pixel(x, y, colour);
    return colour;
}

void pretrace_pass(int size) {
    // A new one for each pass, as rows of blocks of another size would not match by column.
    BlockBlender blender;
    const auto trace = [&](const Block& block) {
        Colour colour = trace_near_middle(block);
        const DisplayPixel pixel = Colour_To_Pixel(colour);
        // The front end receives the colour even when no display is open.
        Frontend_Assign_Pixel(block.x, block.y, colour);
        if (!display_open) return;
        if (size <= largest_blended_block) {
            blender.show(block, pixel);
        } else {
            fill_block(block, pixel);
        }
    };
    for_each_block(size, trace, [&] {
        // When the blocks were too large for blending, both of its rows are empty and this does
        // nothing.
        blender.end_row();
        const auto gathered = static_cast<long>(frame_statistics[Counter::RadiositySamplesCalculated]);
        if (options.verbose) Status_Printf("  %ld radiosity samples.    \r", gathered);
    });
}

}  // namespace

void Mosaic_Preview(int start_size, int end_size) {
    // The end size must be at least 1, because halving comes to rest at 0 and the loop would not
    // finish.
    for (int size = start_size; size >= end_size; size /= 2) {
        const auto trace = [&](const Block& block) {
            // A block is sampled at its upper left pixel, which a block with even column and row
            // shares with the larger block of the pass before. At size 8, column 2 and row 4 are
            // column 1 and row 2 at size 16, so only three blocks in four are traced.
            const bool shown_already = size < start_size && block.column() % 2 == 0 && block.row() % 2 == 0;
            if (shown_already) return;
            Colour colour;
            Trace_Pixel(block.x, block.y, colour);
            if (display_open) fill_block(block, Colour_To_Pixel(colour));
        };
        for_each_block(size, trace, [] {
            if (options.verbose) Status_Printf("\r");
        });
    }
}

void Radiosity_Pretrace(int start_size, int end_size) {
    // Trace_Pixel then sends a single camera ray for each block.
    const ScopedValue no_focal_blur(focal_blur_on, false);
    const ScopedValue no_dispersion(dispersion.suppressed, true);
    const BlockSizes sizes = pretrace_sizes({start_size, end_size});

    Begin_Radiosity_Pretrace();
    for (int size = sizes.start; size >= sizes.end; size /= 2) {
        pretrace_pass(size);
        // Recorded once, after the coarsest pass and before any finer one begins.
        if (size == sizes.start) Record_Radiosity_Brightness();
    }
    // Blanks out the sample count that the passes left on the status line.
    if (options.verbose) Status_Printf("%*s\r", status_line_width, "");
    End_Radiosity_Pretrace();
}

}  // namespace corvel
