// The samples of a height field. x counts columns, z rows from the bottom of the picture, and y is the 16-bit height.
// Each square of four samples is a cell of two triangles, and cells are grouped into blocks that a ray can skip whole.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "base/memory.h"
#include "image/image.h"
#include "math/vector.h"

namespace corvel {

struct HeightRange {
    std::uint16_t lowest = UINT16_MAX;
    std::uint16_t highest = 0;
};

// The heights at a cell's corners; the first digit steps in x, the second in z.
struct CellHeights {
    double h00, h10, h01, h11;

    // The diagonal runs from corner 10 to corner 01. These normals are not normalised.
    Vector3 first_normal() const { return {h00 - h10, 1.0, h00 - h01}; }
    Vector3 second_normal() const { return {h01 - h11, 1.0, h10 - h11}; }
};

// How one axis is divided.
struct GridAxis {
    int cells = 0;
    int block_width = 0;  // in cells
    int blocks = 0;
};

struct HeightFieldData {
    GridAxis x;
    GridAxis z;
    Array<std::uint16_t> heights;
    Array<std::array<std::int16_t, 3>> normals;  // one for each sample of a smooth field, else none
    Array<HeightRange> blocks;                   // row by row
    HeightRange range;

    std::size_t sample(int column, int row) const { return static_cast<std::size_t>(row) * (x.cells + 1) + column; }
    double height(int column, int row) const { return heights[sample(column, row)]; }
    const HeightRange& block(int column, int row) const { return blocks[row * x.blocks + column]; }

    CellHeights cell(int column, int row) const {
        return {height(column, row), height(column + 1, row), height(column, row + 1), height(column + 1, row + 1)};
    }

    // Not normalised.
    Vector3 vertex_normal(int column, int row) const {
        const auto& normal = normals[sample(column, row)];
        return {1.0 * normal[X], 1.0 * normal[Y], 1.0 * normal[Z]};
    }
};

// The picture has at least 2 x 2 pixels. Without `use_blocks` all cells form one block.
HeightFieldData Build_Height_Grid(const Image& image, bool smooth, bool use_blocks);

}  // namespace corvel
