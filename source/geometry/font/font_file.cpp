/*
 * Loads a TrueType font from its bytes and supplies the outlines of its characters. Load_Font
 * first finds the tables through the directory, then decodes them in the order in which they
 * depend on each other. Outline_For_Character later maps a code to a glyph and decodes that glyph
 * on demand. Two caches in the FontFileInfo, one by code and one by glyph, spare repeated
 * decoding.
 */
#include "geometry/font/font_file.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "base/messages.h"
#include "geometry/font/glyph_decoder.h"

namespace corvel {
namespace {

constexpr int max_tables = 40;
constexpr std::uint32_t head_magic_number = 0x5F0F3CF5;
constexpr int min_units_per_em = 16;
constexpr int max_units_per_em = 16384;

// Where the fields of interest lie within their tables.
constexpr int head_magic_number_field = 12;
constexpr int head_units_per_em_field = 18;
constexpr int head_offset_format_field = 50;
constexpr int maxp_glyph_count_field = 4;
constexpr int hhea_long_metrics_count_field = 34;

struct Table {
    std::uint64_t offset = 0;  // 0: the font has no such table
    std::uint64_t length = 0;
};

struct TableDirectory {
    Table cmap, glyf, head, hhea, hmtx, kern, loca, maxp;
};

// Pairs each tag with the member that receives it, so that one list drives both the reading of the
// directory and the check for absent tables.
constexpr struct {
    std::string_view tag;
    Table TableDirectory::*table;
    bool required;
} known_tables[] = {
    {"cmap", &TableDirectory::cmap, true}, {"glyf", &TableDirectory::glyf, true},
    {"head", &TableDirectory::head, true}, {"hhea", &TableDirectory::hhea, true},
    {"hmtx", &TableDirectory::hmtx, true}, {"kern", &TableDirectory::kern, false},
    {"loca", &TableDirectory::loca, true}, {"maxp", &TableDirectory::maxp, true},
};

// The order matters: the values 0 and 1 are those stored in the font, and LoadHeadTable casts the
// field directly.
enum class OffsetFormat { Short, Long };

std::string read_tag(FontReader& reader) {
    constexpr int tag_size = 4;
    if (!reader.has(tag_size)) Report_Error("Cannot read TrueType font file table tag");
    std::string tag;
    for (int i = 0; i < tag_size; ++i) tag += static_cast<char>(reader.u8());
    return tag;
}

// A collection begins with a tag, 8 more bytes and then the offsets of its fonts, of which the
// first is taken. A plain font starts at 0.
std::uint64_t first_font_offset(const FontFileInfo& font) {
    FontReader reader = font.reader_at(0);
    if (read_tag(reader) != "ttcf") return 0;
    reader.skip(8);  // version, font count
    return reader.u32();
}

TableDirectory read_table_directory(const FontFileInfo& font) {
    FontReader reader = font.reader_at(first_font_offset(font));
    reader.skip(4);  // version
    const int table_count = reader.u16();
    reader.skip(6);  // search hints
    if (table_count > max_tables) {
        Report_Warning(0, "More than 40 (%d) TTF Tables in %s - some info may be lost!", table_count,
                       font.file_name.c_str());
    }

    TableDirectory directory;
    // Entries beyond the limit are not read. If a required table stands among them, the check
    // below treats it as absent.
    for (int i = 0; i < std::min(table_count, max_tables); ++i) {
        const std::string tag = read_tag(reader);
        reader.skip(4);  // checksum
        const Table table{reader.u32(), reader.u32()};
        for (const auto& known : known_tables) {
            // Unknown tags are passed over. If a tag occurs twice, the later entry wins.
            if (known.tag == tag) directory.*known.table = table;
        }
    }
    for (const auto& known : known_tables) {
        // An offset of 0 can stand for an absent table because the file's own header lies there.
        if (known.required && (directory.*known.table).offset == 0) {
            Report_Error("Invalid TrueType font headers in %s", font.file_name.c_str());
        }
    }
    return directory;
}

OffsetFormat LoadHeadTable(FontFileInfo& font, const Table& head) {
    const std::uint32_t magic_number = font.reader_at(head.offset + head_magic_number_field).u32();
    // Checked before the other fields are read, so nothing is taken from a table that is not a
    // `head`.
    if (magic_number != head_magic_number) {
        Report_Error("Error reading TrueType font %s.  Bad magic number (0x%8X)", font.file_name.c_str(), magic_number);
    }
    font.units_per_em = font.reader_at(head.offset + head_units_per_em_field).u16();
    const int offset_format = font.reader_at(head.offset + head_offset_format_field).u16();
    // Rejecting formats above 1 here keeps the cast below within the enumeration.
    if (offset_format > 1 || font.units_per_em < min_units_per_em || font.units_per_em > max_units_per_em) {
        Report_Invalid_Font_Data(font);
    }
    return static_cast<OffsetFormat>(offset_format);
}

// Zero is refused because the tables sized by these counts need at least one entry: glyph 0 stands
// in for missing characters, and the first advance width is the one later glyphs may repeat.
int read_positive_count(const FontFileInfo& font, std::uint64_t position) {
    const int count = font.reader_at(position).u16();
    if (count == 0) Report_Invalid_Font_Data(font);
    return count;
}

Array<std::uint32_t> LoadLocaTable(FontReader reader, int glyph_count, OffsetFormat format) {
    // The extra entry marks the end of the last glyph, since a glyph's data runs from its own
    // offset to the next one.
    Array<std::uint32_t> offsets(glyph_count + 1);
    // The short format stores half the offset, so a stored 500 means byte 1000.
    for (std::uint32_t& offset : offsets) offset = format == OffsetFormat::Long ? reader.u32() : 2U * reader.u16();
    return offsets;
}

// Glyphs after the first `long_metrics_count` repeat the last advance width.
Array<GlyphMetrics> LoadHmtxTable(FontReader reader, int glyph_count, int long_metrics_count) {
    Array<GlyphMetrics> metrics(glyph_count);
    int advance_width = 0;
    for (int i = 0; i < glyph_count; ++i) {
        // The width carries over between rounds, while the bearing is read for every glyph. With
        // three glyphs and one long metric the table takes 4 + 2 + 2 bytes, and all three share
        // the first width.
        if (i < long_metrics_count) advance_width = reader.u16();
        metrics[i] = {advance_width, reader.s16()};
    }
    return metrics;
}

}  // namespace

FontFileInfo Load_Font(std::string file_name, Array<std::uint8_t> bytes, PreferredMap preferred_map) {
    FontFileInfo font;
    font.file_name = std::move(file_name);
    // The bytes must be in place before any table is read, since reader_at looks into font.bytes.
    font.bytes = std::move(bytes);

    const TableDirectory tables = read_table_directory(font);
    const OffsetFormat offset_format = LoadHeadTable(font, tables.head);
    // The glyph count sizes both the offsets and the metrics, so it is read before either.
    const int glyph_count = read_positive_count(font, tables.maxp.offset + maxp_glyph_count_field);
    font.glyph_offsets = LoadLocaTable(font.reader_at(tables.loca.offset), glyph_count, offset_format);
    const int long_metrics_count = read_positive_count(font, tables.hhea.offset + hhea_long_metrics_count_field);
    font.metrics = LoadHmtxTable(font.reader_at(tables.hmtx.offset), glyph_count, long_metrics_count);
    // Kerning is the one optional table; without it the list stays empty.
    if (tables.kern.offset != 0) font.kerning = ProcessKernTable(font.reader_at(tables.kern.offset));
    font.character_map = Read_Character_Map(font.reader_at(tables.cmap.offset), preferred_map);
    font.glyf_offset = tables.glyf.offset;
    font.glyf_length = tables.glyf.length;
    return font;
}

void Report_Invalid_Font_Data(const FontFileInfo& font) {
    Report_Error("Invalid TrueType font data in %s", font.file_name.c_str());
}

Shared<const GlyphOutline> Outline_For_Character(FontFileInfo& font, char16_t code) {
    // Codes met before return here, without another look at the character map.
    if (const auto known = font.outlines_by_code.find(code); known != font.outlines_by_code.end()) {
        return known->second;
    }
    // existing_glyph also turns an index beyond the metrics into 0, so the index can be used
    // without a further check.
    const int index = font.existing_glyph(MapCharToGlyph(font.character_map, font.bytes, code));
    if (index == 0) {
        Report_Warning(0, "Character %d (0x%X) not found in %s", code & 0xFF, static_cast<unsigned>(code),
                       font.file_name.c_str());
    }
    // A space is blank whatever its glyph holds, so it shares its outline with no other character.
    if (code == u' ') {
        GlyphOutline blank;
        // The blank has no outline of its own but keeps the glyph's index, through which its
        // metrics can still be found.
        blank.glyph_index = blank.metrics_index = index;
        blank.units_per_em = font.units_per_em;
        return font.outlines_by_code[code] = Make_Shared<GlyphOutline>("ttf", blank);
    }
    // Keyed by glyph, so different characters that map to one glyph share its outline. The
    // reference is to the cache's own slot, which the assignment below fills.
    Shared<const GlyphOutline>& outline = font.outlines_by_index[index];
    if (!outline) {
        outline = Make_Shared<GlyphOutline>("ttf", MakeGlyphOutline(font, index, code));
        font.outlines_by_code[code] = outline;
    }
    return outline;
}

}  // namespace corvel
