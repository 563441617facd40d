// A font's `cmap` table: from character codes to glyph indices.
#pragma once

#include <cstdint>
#include <span>

#include "base/memory.h"
#include "geometry/font/font_reader.h"

namespace corvel {

// Which map to take from a font that has both.
enum class PreferredMap { MacintoshRoman, WindowsUnicode };

// A run of consecutive codes. Every supported map format is decoded into a list of these.
struct CodeRange {
    int first = 0;
    int last = 0;
    int delta = 0;              // added to the code, or to the array's entry
    int entry_size = 0;         // bytes per array entry; 0 when there is no array
    std::uint64_t entries = 0;  // file position of the entry for `first`
};

struct CharacterMap {
    Array<CodeRange> ranges;
    bool may_hold_symbols = false;  // symbol fonts keep their characters from 0xF000 on
};

// Decodes the most preferred map of format 0, 4 or 6. Without one, the map is empty.
CharacterMap Read_Character_Map(FontReader cmap, PreferredMap preferred);

// Gives 0 for a character that the font lacks.
int MapCharToGlyph(const CharacterMap& map, std::span<const std::uint8_t> font_bytes, int code);

}  // namespace corvel
