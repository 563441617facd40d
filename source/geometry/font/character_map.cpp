/*
 * Decodes one of the maps in a font's `cmap` table into code ranges and looks characters up in
 * them. Read_Character_Map tries the encodings in order of preference and takes the first whose
 * format it can decode. Some ranges only point at glyph arrays in the file, so MapCharToGlyph must
 * be given the same font bytes that the map was read from.
 */
#include "geometry/font/character_map.h"

#include <algorithm>
#include <array>
#include <optional>

namespace corvel {
namespace {

struct Encoding {
    int platform;
    int id;
    bool operator==(const Encoding&) const = default;
};

constexpr Encoding macintosh_roman{1, 0};
constexpr Encoding windows_unicode{3, 1};
constexpr Encoding windows_symbol{3, 0};
constexpr Encoding unicode_1{0, 0};
constexpr Encoding unicode_2{0, 3};

enum MapFormat { ByteArray = 0, Segments = 4, TrimmedArray = 6 };

constexpr int last_byte_code = 0xFF;
constexpr int first_symbol_code = 0xF000;

// The preference only swaps the first two; the others remain as fallbacks.
std::array<Encoding, 5> encodings_by_preference(PreferredMap preferred) {
    if (preferred == PreferredMap::MacintoshRoman) {
        return {macintosh_roman, windows_unicode, windows_symbol, unicode_1, unicode_2};
    }
    return {windows_unicode, macintosh_roman, windows_symbol, unicode_1, unicode_2};
}

// The file stores the segments as parallel arrays, one field after another, so each field needs
// its own pass, in this order. The leading number is twice the segment count.
Array<CodeRange> read_segments(FontReader reader) {
    Array<CodeRange> ranges(reader.u16() / 2);
    reader.skip(6);  // search hints
    for (CodeRange& range : ranges) range.last = reader.u16();
    reader.skip(2);  // padding
    for (CodeRange& range : ranges) range.first = reader.u16();
    for (CodeRange& range : ranges) range.delta = reader.u16();
    for (CodeRange& range : ranges) {
        // The offset counts from its own place in the file, so the position is taken before the
        // read moves on. An offset of 20 read at 1000 puts the entries at 1020.
        const std::uint64_t here = reader.position();
        if (const int offset = reader.u16(); offset != 0) {
            range.entry_size = 2;
            range.entries = here + offset;
        }
    }
    return ranges;
}

std::optional<CharacterMap> read_subtable(FontReader reader) {
    const int format = reader.u16();
    reader.skip(4);  // length, language
    switch (format) {
        case ByteArray: return CharacterMap{{{.last = last_byte_code, .entry_size = 1, .entries = reader.position()}}};
        case Segments: return CharacterMap{read_segments(reader), true};
        case TrimmedArray: {
            const int first = reader.u16();
            // A first code of 32 with 95 entries ends at 126. With no entries `last` falls below
            // `first`, and no code matches.
            const int last = first + reader.u16() - 1;
            return CharacterMap{{{.first = first, .last = last, .entry_size = 2, .entries = reader.position()}}};
        }
        default: return std::nullopt;
    }
}

int look_up(const CharacterMap& map, std::span<const std::uint8_t> font_bytes, int code) {
    // Takes the first range that ends at or after the code, which relies on ranges in ascending
    // order. A code in a gap lands on the range behind it and fails the test against `first`.
    const auto range = std::find_if(map.ranges.begin(), map.ranges.end(),
                                    [code](const CodeRange& candidate) { return code <= candidate.last; });
    if (range == map.ranges.end() || code < range->first) return 0;
    // Glyph numbers wrap at 65536, which lets an unsigned delta act as a negative one: 65 + 65500
    // gives 29.
    if (range->entry_size == 0) return static_cast<std::uint16_t>(code + range->delta);

    FontReader reader(font_bytes, range->entries + range->entry_size * (code - range->first));
    const int entry = range->entry_size == 1 ? reader.u8() : reader.u16();
    // A zero entry means no glyph and must stay zero; adding the delta would turn it into some
    // other glyph.
    return entry == 0 ? 0 : static_cast<std::uint16_t>(entry + range->delta);
}

}  // namespace

CharacterMap Read_Character_Map(FontReader cmap, PreferredMap preferred) {
    for (const Encoding wanted : encodings_by_preference(preferred)) {
        FontReader records = cmap;
        records.skip(2);  // version
        for (int remaining = records.u16(); remaining > 0; --remaining) {
            // Braces guarantee that the platform is read before the id.
            const Encoding encoding{records.u16(), records.u16()};
            FontReader subtable = cmap;
            // Subtable offsets count from the start of `cmap`, hence the fresh copy. The offset is
            // read even for an unwanted record, since that moves `records` on to the next.
            subtable.skip(records.u32());
            if (encoding != wanted) continue;
            if (std::optional<CharacterMap> map = read_subtable(subtable)) return *std::move(map);
        }
    }
    return {};
}

int MapCharToGlyph(const CharacterMap& map, std::span<const std::uint8_t> font_bytes, int code) {
    const int glyph = look_up(map, font_bytes, code);
    // A symbol font may keep 0x41 at 0xF041, so a failed byte code gets a second try there.
    const bool try_symbol = glyph == 0 && map.may_hold_symbols && code <= last_byte_code;
    return try_symbol ? look_up(map, font_bytes, first_symbol_code + code) : glyph;
}

}  // namespace corvel
