/*
 * Reads the horizontal pair lists of a kerning table and combines them into the correction for one
 * pair of glyphs. Reading sorts each list by a key made of both glyph indices, and the lookup's
 * binary search depends on that order. The subtables keep the font's order, because later ones may
 * add to, replace or reset what earlier ones gave.
 */
#include "geometry/font/kerning.h"

#include <algorithm>
#include <limits>

namespace corvel {
namespace {

enum Coverage : std::uint16_t {
    Horizontal = 0x01,
    Minimum = 0x02,
    CrossStream = 0x04,
    Override = 0x08,
    FormatMask = 0xFF00,
};

constexpr int subtable_header_size = 6;
constexpr std::int16_t cross_stream_reset = std::numeric_limits<std::int16_t>::min();

Array<KernPair> read_pairs(FontReader& reader) {
    Array<KernPair> pairs(reader.u16());
    reader.skip(6);  // search hints
    for (KernPair& pair : pairs) pair = {reader.u32(), reader.s16()};
    // Stable, so that of duplicate pairs the font's first one stays in front, where lower_bound
    // finds it.
    std::ranges::stable_sort(pairs, {}, &KernPair::glyphs);
    return pairs;
}

}  // namespace

Array<KernSubtable> ProcessKernTable(FontReader reader) {
    Array<KernSubtable> subtables;
    reader.skip(2);  // version
    for (int remaining = reader.u16(); remaining > 0; --remaining) {
        reader.skip(2);  // version
        const int length = reader.u16();
        KernSubtable subtable{reader.u16(), {}};
        if (subtable.coverage & FormatMask) {
            // The length includes the 6 bytes already read, so 20 leaves 14 to skip.
            reader.skip(std::max(length - subtable_header_size, 0));
            continue;
        }
        // Read even for a subtable that is then dropped, to bring the reader to the next one.
        subtable.pairs = read_pairs(reader);
        if (subtable.coverage & Horizontal) subtables.push_back(std::move(subtable));
    }
    return subtables;
}

Kerning Kerning_Of_Pair(std::span<const KernSubtable> subtables, int left_glyph, int right_glyph, int units_per_em) {
    const std::uint32_t glyphs = static_cast<std::uint32_t>(left_glyph) << 16 | static_cast<std::uint32_t>(right_glyph);
    Kerning kerning;
    // Without a minimum from the font, a pair moves back by one em at most: with 1000 units, -1200
    // becomes -1000.
    Kerning minimum{-units_per_em, -units_per_em};
    for (const KernSubtable& subtable : subtables) {
        const auto pair = std::ranges::lower_bound(subtable.pairs, glyphs, {}, &KernPair::glyphs);
        if (pair == subtable.pairs.end() || pair->glyphs != glyphs) continue;

        const bool cross_stream = subtable.coverage & CrossStream;
        const auto axis = cross_stream ? &Kerning::y : &Kerning::x;
        if (subtable.coverage & Minimum) {
            minimum.*axis = pair->value;
        } else if (cross_stream && pair->value == cross_stream_reset) {
            kerning.y = 0;
        } else if (subtable.coverage & Override) {
            kerning.*axis = pair->value;
        } else {
            kerning.*axis += pair->value;
        }
    }
    return {std::max(kerning.x, minimum.x), std::max(kerning.y, minimum.y)};
}

}  // namespace corvel
