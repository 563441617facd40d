/*
 * Turns a picture into a grid of heights, with optional normals at the samples and a height range
 * for each block of cells. The axes are divided first, because the index of a sample depends on
 * the number of cells in a row. The heights follow, since both the normals and the block ranges
 * are computed from them.
 */
#include "geometry/shapes/height_grid.h"

#include <algorithm>
#include <cmath>

#include "base/cooperate.h"

namespace corvel {
namespace {

// About as many blocks as there are cells in each, which balances the two levels of a ray's walk.
GridAxis divide_axis(int samples, bool use_blocks) {
    const auto divide_rounding_up = [](int a, int b) { return (a + b - 1) / b; };
    // Two samples give a root of zero, hence the lower limit of 1. For 102 samples 10 blocks are
    // wanted, so the width is 11, and the 101 cells fill 10 blocks.
    const int wanted_blocks = use_blocks ? std::max(static_cast<int>(std::sqrt(samples - 2)), 1) : 1;
    const int width = divide_rounding_up(samples, wanted_blocks);
    return {samples - 1, width, divide_rounding_up(samples - 1, width)};
}

void read_heights(HeightFieldData& grid, const Image& image) {
    // The index of the first sample past the last row is also the number of samples.
    grid.heights.reserve(grid.sample(0, image.height));
    // The picture's last row is stored first, so that z grows from the bottom upwards.
    for (int row = image.height - 1; row >= 0; --row) {
        Engine_Cooperate();
        for (int column = 0; column < image.width; ++column)
            grid.heights.push_back(image_height_at(image, column, row));
    }
    const auto [lowest, highest] = std::ranges::minmax(grid.heights);
    grid.range = {lowest, highest};
}

// The average over the right-angled triangles that a sample forms with its neighbours.
Vector3 smooth_normal(const HeightFieldData& grid, int column, int row) {
    const double height = grid.height(column, row);
    Vector3 sum;
    for (const int dx : {1, -1}) {
        for (const int dz : {1, -1}) {
            // `cells` is also the index of the last sample. A sample inside the grid has four
            // triangles, one at a corner of the grid just one.
            if (column + dx < 0 || column + dx > grid.x.cells || row + dz < 0 || row + dz > grid.z.cells) continue;
            // The factor `dx` makes both sides agree: on a slope with heights 3, 5 and 7 along x,
            // either neighbour gives -2, leaning away from the rise.
            sum += Normalised(
                {dx * (height - grid.height(column + dx, row)), 1.0, dz * (height - grid.height(column, row + dz))});
        }
    }
    return Normalised(sum);
}

void compute_normals(HeightFieldData& grid) {
    // The components lie between -1 and 1, so the product fits 16 bits.
    const auto pack = [](double component) { return static_cast<std::int16_t>(component * INT16_MAX); };
    grid.normals.reserve(grid.heights.size());
    for (int row = 0; row <= grid.z.cells; ++row) {
        Engine_Cooperate();
        for (int column = 0; column <= grid.x.cells; ++column) {
            const Vector3 normal = smooth_normal(grid, column, row);
            grid.normals.push_back({pack(normal.x), pack(normal.y), pack(normal.z)});
        }
    }
}

HeightRange range_of_block(const HeightFieldData& grid, int first_column, int first_row) {
    // The last column is included, because the right-hand corners of the block's last cells lie on
    // it: a block of width 4 from column 0 covers samples 0 to 4.
    const int last_column = std::min(first_column + grid.x.block_width, grid.x.cells);
    const int last_row = std::min(first_row + grid.z.block_width, grid.z.cells);
    HeightRange range;
    for (int row = first_row; row <= last_row; ++row) {
        for (int column = first_column; column <= last_column; ++column) {
            const std::uint16_t height = grid.heights[grid.sample(column, row)];
            range = {std::min(range.lowest, height), std::max(range.highest, height)};
        }
    }
    return range;
}

void Build_HField_Blocks(HeightFieldData& grid) {
    // Blocks are stored in the order that HeightFieldData::block expects, as many as divide_axis
    // counted.
    for (int row = 0; row < grid.z.cells; row += grid.z.block_width) {
        Engine_Cooperate();
        for (int column = 0; column < grid.x.cells; column += grid.x.block_width) {
            grid.blocks.push_back(range_of_block(grid, column, row));
        }
    }
}

}  // namespace

HeightFieldData Build_Height_Grid(const Image& image, bool smooth, bool use_blocks) {
    HeightFieldData grid;
    grid.x = divide_axis(image.width, use_blocks);
    grid.z = divide_axis(image.height, use_blocks);
    read_heights(grid, image);
    if (smooth) compute_normals(grid);
    Build_HField_Blocks(grid);
    return grid;
}

}  // namespace corvel
