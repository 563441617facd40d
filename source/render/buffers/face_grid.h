// A shortcut through the tree of one face of a light buffer: a grid over what the face shows, which lists for each cell
// the objects that reach into it. A cell that would list too many has no list, and leaves its rays to the tree.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "render/buffers/projected_tree.h"

namespace corvel {

// One object as a face sees it.
struct FaceEntry {
    std::int16_t left, top, right, bottom;
    float nearest;  // the least distance of its box from the light, along the face's axis
    std::uint32_t item;

    bool may_shade(int u, int v, float distance) const {
        return ((u - left) | (right - u) | (v - top) | (bottom - v)) >= 0 && nearest <= distance;
    }
};

class FaceGrid {
public:
    FaceGrid() = default;
    explicit FaceGrid(std::span<const FaceEntry> entries);

    // Nothing for a crowded cell.
    std::optional<std::span<const FaceEntry>> entries_near(int u, int v) const {
        if (u < covered_.left || u > covered_.right || v < covered_.top || v > covered_.bottom) {
            return std::span<const FaceEntry>{};
        }
        const Cell& cell = cells_[cell_index((u - covered_.left) >> cell_shift_, (v - covered_.top) >> cell_shift_)];
        if (cell.count > longest_list) return std::nullopt;
        return std::span(lists_).subspan(cell.first, cell.count);
    }

private:
    static constexpr std::uint32_t longest_list = 64;

    struct Cell {
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };

    std::size_t cell_index(int column, int row) const { return static_cast<std::size_t>(row) * columns_ + column; }
    ScreenRect cells_under(const ScreenRect& rect) const;
    void choose_cell_size(std::span<const FaceEntry> entries);
    template <typename Visitor>
    void for_each_cell_under(const FaceEntry& entry, Visitor visit);

    ScreenRect covered_;
    int cell_shift_ = 0;  // a cell is 2 to this power wide
    std::size_t columns_ = 0;
    Array<Cell> cells_;
    Array<FaceEntry> lists_;
};

}  // namespace corvel
