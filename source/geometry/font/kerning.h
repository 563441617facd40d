// A font's `kern` table: corrections to the spacing of particular pairs of glyphs.
#pragma once

#include <cstdint>
#include <span>

#include "base/memory.h"
#include "geometry/font/font_reader.h"

namespace corvel {

struct KernPair {
    std::uint32_t glyphs = 0;  // left glyph in the high half, right glyph in the low
    std::int16_t value = 0;
};

struct KernSubtable {
    std::uint16_t coverage = 0;
    Array<KernPair> pairs;  // sorted by glyphs
};

// In font units.
struct Kerning {
    int x = 0;
    int y = 0;
};

// Keeps the pair lists for horizontal text; other subtables are passed over.
Array<KernSubtable> ProcessKernTable(FontReader reader);

Kerning Kerning_Of_Pair(std::span<const KernSubtable> subtables, int left_glyph, int right_glyph, int units_per_em);

}  // namespace corvel
