// Antialiasing method 2: a pixel is the mean of its four corners, and a square whose corners differ too much is
// quartered, down to the antialiasing depth.
#include <array>
#include <cstdint>

#include "base/frontend_hooks.h"
#include "base/memory.h"
#include "base/statistics.h"
#include "options/render_options.h"
#include "render/histogram.h"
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

// The samples of one eye, on a lattice of `size` by `size` cells in each pixel. It keeps those of the current pixel
// and those on the edges that later pixels share. Each slot names the edge or pixel it was last filled for, so
// moving on to the next pixel needs neither clearing nor copying.
class SampleLattice {
public:
    explicit SampleLattice(int size) : size_(size), interior_(static_cast<std::size_t>(size) * size) {
        for (Array<Slot>& edge : row_edges_) edge.resize(static_cast<std::size_t>(size) * frame.eye_width + 1);
        for (Array<Slot>& edge : column_edges_) edge.resize(size);
    }

    int size() const { return size_; }

    // Lattice point (i, j) of pixel (x, y), each of i and j from 0 to the size. It is traced when first asked for.
    Colour sample(int x, int y, int i, int j) {
        const auto [slot, owner] = find_slot(x, y, i, j);
        if (slot.owner != owner) slot = {owner, trace_sub_sample(x, y, i, j)};
        return slot.colour;
    }

private:
    struct Slot {
        std::int64_t owner = -1;
        Colour colour;
    };

    struct Place {
        Slot& slot;
        std::int64_t owner;
    };

    Place find_slot(int x, int y, int i, int j) {
        if (j == 0 || j == size_) {
            const int edge = j == 0 ? y : y + 1;
            return {row_edges_[edge % 2][static_cast<std::size_t>(size_) * x + i], edge};
        }
        const std::int64_t row_start = y * (std::int64_t{frame.eye_width} + 1);
        if (i == 0 || i == size_) {
            const int edge = i == 0 ? x : x + 1;
            return {column_edges_[edge % 2][j], row_start + edge};
        }
        return {interior_[j * size_ + i], row_start + x};
    }

    Colour trace_sub_sample(int x, int y, int i, int j) const {
        const UVVector jitter = Next_Jitter(x, y, 1.0 / (size_ + 1));
        const UVVector offset = UVVector{i - size_ / 2.0, j - size_ / 2.0} / size_;
        return Trace_Sample(x + jitter.u + offset.u, y + jitter.v + offset.v);
    }

    int size_;
    Array<Slot> interior_;
    std::array<Array<Slot>, 2> row_edges_;     // above and below the current row, alternating
    std::array<Array<Slot>, 2> column_edges_;  // left and right of the current pixel, alternating
};

// Part of pixel (x, y), in lattice units.
struct PixelSquare {
    int x;
    int y;
    int left;
    int top;
    int side;
};

using Corners = std::array<Colour, 4>;

bool any_two_differ(const Corners& corners) {
    for (std::size_t a = 0; a < corners.size(); ++a) {
        for (std::size_t b = a + 1; b < corners.size(); ++b) {
            if (Colour_Distance_RGBF(corners[a], corners[b]) >= frame.aa_threshold) return true;
        }
    }
    return false;
}

// Corners and quarters are numbered down the left side and then down the right.
Colour subdivide_pixel_square(SampleLattice& lattice, const PixelSquare& square, bool may_split) {
    const auto [x, y, left, top, side] = square;
    Set_StereoCache_Search_Width(side);

    Corners corners;
    for (int k = 0; k < 4; ++k) corners[k] = lattice.sample(x, y, left + k / 2 * side, top + k % 2 * side);

    if (may_split && side > 1 && any_two_differ(corners)) {
        const int half = side / 2;
        for (int k = 0; k < 4; ++k) {
            corners[k] = subdivide_pixel_square(lattice, {x, y, left + k / 2 * half, top + k % 2 * half, half}, true);
        }
        if (side == lattice.size()) ++Row_Supersample_Count;
    }
    return (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25;
}

void trace_adaptive_pixel(SampleLattice& lattice, int x, int y) {
    const int slot = Output_Column(x);
    Colour& colour = Current_Line()[slot];

    Count(Counter::Pixels);
    if (options.create_histogram) Time_Histogram_Pixel(x, y, true);
    Frontend_Pre_Pixel(slot, y, colour);
    colour = subdivide_pixel_square(lattice, {x, y, 0, 0, lattice.size()}, !Is_In_Other_Field(y));
    Frontend_Post_Pixel(slot, y, colour);
    if (options.create_histogram) Time_Histogram_Pixel(x, y, false);

    Plot_Pixel(slot, y, colour);
    Frontend_Assign_Pixel(slot, y, colour);
}

}  // namespace

void Trace_Rows_Adaptive() {
    if (!options.antialias) return Trace_Rows();

    const RenderWindow& window = options.window;
    if (window.first_row >= window.end_row) return;

    Array<SampleLattice> lattices(Eye_Count(), SampleLattice(1 << options.antialias_depth));
    for (int y = window.first_row; y < window.end_row; ++y) {
        Begin_Row(y);
        For_Each_Pixel_Of_Row([&](int x) { trace_adaptive_pixel(lattices[frame.current_eye], x, y); });
        Output_Line(y);
        Advance_StereoCache_Band();
    }
    current_row = 0;
    Output_Last_Line();
}

}  // namespace corvel
