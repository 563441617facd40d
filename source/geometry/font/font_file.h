// A TrueType font held in memory: the tables that lay out a line of text, and the glyphs decoded so far.
#pragma once

#include <cstdint>
#include <string>

#include "base/memory.h"
#include "geometry/font/character_map.h"
#include "geometry/font/font_reader.h"
#include "geometry/font/glyph_outline.h"
#include "geometry/font/kerning.h"

namespace corvel {

// In font units.
struct GlyphMetrics {
    int advance_width = 0;
    int left_side_bearing = 0;
};

struct FontFileInfo {
    std::string file_name;
    Array<std::uint8_t> bytes;
    int units_per_em = 0;
    std::uint64_t glyf_offset = 0;
    std::uint64_t glyf_length = 0;
    Array<std::uint32_t> glyph_offsets;  // into the glyph data; one more than there are glyphs
    Array<GlyphMetrics> metrics;         // one per glyph
    CharacterMap character_map;
    Array<KernSubtable> kerning;
    HashMap<int, Shared<const GlyphOutline>> outlines_by_code;
    HashMap<int, Shared<const GlyphOutline>> outlines_by_index;

    FontReader reader_at(std::uint64_t position) const { return {bytes, position}; }

    // The font's "missing character" glyph stands in for one that does not exist.
    int existing_glyph(int index) const { return index < std::ssize(metrics) ? index : 0; }
};

// Reads the tables of a font, or of the first font of a collection. A damaged font is a fatal error.
FontFileInfo Load_Font(std::string file_name, Array<std::uint8_t> bytes, PreferredMap preferred_map);

[[noreturn]] void Report_Invalid_Font_Data(const FontFileInfo& font);

// The outline that draws a character; warns when the font has none.
Shared<const GlyphOutline> Outline_For_Character(FontFileInfo& font, char16_t code);

}  // namespace corvel
