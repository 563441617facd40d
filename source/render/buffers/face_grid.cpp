/*
 * Sorts the rectangles of one face's objects into square cells, so that a lookup reads one short
 * list. The constructor finds the rectangle around all entries, then a cell size that bounds the
 * memory, and last counts and fills the lists. Both passes must visit the same cells, since the
 * counts fix where each list lies.
 */
#include "render/buffers/face_grid.h"

#include <numeric>

namespace corvel {
namespace {

// What a grid may spend on each object, in cells and in list entries alike.
constexpr std::size_t budget_per_object = 6;
constexpr std::size_t least_budget = 1024;
constexpr std::size_t greatest_budget = std::size_t{1} << 30U;

ScreenRect rect_of(const FaceEntry& entry) {
    return {entry.left, entry.top, entry.right, entry.bottom};
}

std::size_t area(const ScreenRect& rect) {
    return static_cast<std::size_t>(rect.right - rect.left + 1) * static_cast<std::size_t>(rect.bottom - rect.top + 1);
}

}  // namespace

ScreenRect FaceGrid::cells_under(const ScreenRect& rect) const {
    return {(rect.left - covered_.left) >> cell_shift_, (rect.top - covered_.top) >> cell_shift_,
            (rect.right - covered_.left) >> cell_shift_, (rect.bottom - covered_.top) >> cell_shift_};
}

// The smallest cells within the budget. A single cell always is.
void FaceGrid::choose_cell_size(std::span<const FaceEntry> entries) {
    // Never less than the number of entries: even in a single cell each entry costs one list
    // place, so a smaller budget would keep the loop from ending. 100 entries get 1024 + 600 =
    // 1624.
    const std::size_t budget =
        std::max(entries.size(), std::min(least_budget + budget_per_object * entries.size(), greatest_budget));
    const auto cost = [&](const FaceEntry& entry) { return area(cells_under(rect_of(entry))); };
    while (area(cells_under(covered_)) > budget ||
           std::transform_reduce(entries.begin(), entries.end(), std::size_t{0}, std::plus{}, cost) > budget) {
        ++cell_shift_;
    }
}

template <typename Visitor>
void FaceGrid::for_each_cell_under(const FaceEntry& entry, Visitor visit) {
    const ScreenRect block = cells_under(rect_of(entry));
    for (int row = block.top; row <= block.bottom; ++row) {
        for (int column = block.left; column <= block.right; ++column) visit(cells_[cell_index(column, row)]);
    }
}

FaceGrid::FaceGrid(std::span<const FaceEntry> entries) {
    if (entries.empty()) return;
    for (const FaceEntry& entry : entries) covered_ = Enclosing(covered_, rect_of(entry));
    choose_cell_size(entries);
    columns_ = cells_under(covered_).right + std::size_t{1};
    cells_.resize(area(cells_under(covered_)));

    // A counting sort. Each list is filled from its end, which leaves the list's start behind.
    for (const FaceEntry& entry : entries) for_each_cell_under(entry, [](Cell& cell) { ++cell.count; });
    std::uint32_t total = 0;
    for (Cell& cell : cells_) {
        // first starts as the end of the list: counts of 2 and 3 give 2 and 5, and filling brings
        // them down to 0 and 2. Crowded cells take no room but keep their count, by which
        // entries_near knows them.
        if (cell.count <= longest_list) cell.first = total += cell.count;
    }
    lists_.resize(total);
    for (const FaceEntry& entry : entries) {
        for_each_cell_under(entry, [&](Cell& cell) {
            if (cell.count <= longest_list) lists_[--cell.first] = entry;
        });
    }
}

}  // namespace corvel
