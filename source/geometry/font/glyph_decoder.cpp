/*
 * Turns one glyph record of a font into line and curve segments in em units. The loader reads a
 * record through its own FontReader, and a composite record calls the loader again for each part
 * it keeps, transforming that part's points and appending them to its own. Points stay in font
 * units with their on-curve flags until the outermost glyph is complete; then they are scaled and
 * joined into segments contour by contour. One loader serves one outline, so its count of work
 * covers the whole tree of parts.
 */
#include "geometry/font/glyph_decoder.h"

#include <algorithm>
#include <span>

#include "base/messages.h"
#include "math/numeric.h"

namespace corvel {
namespace {

enum PointFlag : std::uint8_t {
    OnCurve = 0x01,
    XIsByte = 0x02,
    YIsByte = 0x04,
    Repeats = 0x08,
    // With the byte flag this bit is the sign, set for plus. Without it, a set bit means that the
    // coordinate is unchanged and nothing is stored for it.
    XSameOrPositive = 0x10,
    YSameOrPositive = 0x20,
};

enum ComponentFlag : std::uint16_t {
    ArgumentsAreWords = 0x001,
    ArgumentsAreOffsets = 0x002,
    HasOneScale = 0x008,
    MoreComponents = 0x020,
    HasTwoScales = 0x040,
    HasMatrix = 0x080,
    UseMyMetrics = 0x200,
};

constexpr int max_nesting = 16;
// Nesting alone does not bound a composite: sixteen levels of many parts each would never finish.
constexpr int max_points_and_components = 1 << 22;

// In font units.
struct RawPoint {
    GlyphPoint position;
    std::uint8_t flags = 0;

    bool on_curve() const { return flags & OnCurve; }
};

struct RawGlyph {
    GlyphBounds bounds;
    Array<RawPoint> points;
    Array<std::size_t> contour_ends;  // one past each contour's last point
    int metrics_index = 0;
};

// x' = a x + c y + e, y' = b x + d y + f
struct Placement {
    double a = 1.0, b = 0.0, c = 0.0, d = 1.0, e = 0.0, f = 0.0;

    GlyphPoint apply(GlyphPoint p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
};

void read_flags(FontReader& reader, std::span<RawPoint> points) {
    for (std::size_t next = 0; next < points.size();) {
        const std::uint8_t flags = reader.u8();
        // A repeat count that runs past the last point is cut off: with 5 points, next at 3 and a
        // count of 4, end is 5 and not 8.
        const std::size_t end = std::min(points.size(), next + 1 + (flags & Repeats ? reader.u8() : 0));
        while (next < end) points[next++].flags = flags;
    }
}

void read_coordinates(FontReader& reader, std::span<RawPoint> points, double GlyphPoint::*axis, PointFlag is_byte,
                      PointFlag same_or_positive) {
    // Stored values are differences from the previous point, with all x before all y, so the sum
    // starts again at 0 for each axis. The flags must be in place, as they decide how many bytes
    // each point takes.
    double value = 0.0;
    for (RawPoint& point : points) {
        if (point.flags & is_byte) {
            value += point.flags & same_or_positive ? reader.u8() : -reader.u8();
        } else if (!(point.flags & same_or_positive)) {
            value += reader.s16();
        }
        point.position.*axis = value;
    }
}

Placement read_placement(FontReader& reader, std::uint16_t flags) {
    const auto argument = [&] {
        // Both forms are signed: the byte 0xFE moves the part by -2.
        return flags & ArgumentsAreWords ? reader.s16() : static_cast<std::int8_t>(reader.u8());
    };
    const auto factor = [&] { return reader.s16() / 16384.0; };  // 2.14 fixed point

    Placement placement;
    // Read even when the arguments are not offsets, so that the reader stands at the next
    // component if the caller skips this one.
    placement.e = argument();
    placement.f = argument();
    if (flags & HasOneScale) {
        placement.a = placement.d = factor();
    } else if (flags & HasTwoScales) {
        for (double* value : {&placement.a, &placement.d}) *value = factor();
    } else if (flags & HasMatrix) {
        for (double* value : {&placement.a, &placement.b, &placement.c, &placement.d}) *value = factor();
    }
    return placement;
}

// The bounds that a glyph declares do not always hold its points.
void widen_bounds_to_points(RawGlyph& glyph) {
    GlyphBounds& bounds = glyph.bounds;
    for (const RawPoint& point : glyph.points) {
        const int x = Saturate_To_Int(point.position.x);
        const int y = Saturate_To_Int(point.position.y);
        bounds = {std::min(bounds.x_min, x), std::min(bounds.y_min, y), std::max(bounds.x_max, x),
                  std::max(bounds.y_max, y)};
    }
}

class GlyphLoader {
public:
    GlyphLoader(const FontFileInfo& font, char16_t code) : font(font), code(code) {}

    RawGlyph LoadGlyph(int index, int nesting) {
        RawGlyph glyph;
        glyph.metrics_index = index;
        const std::uint32_t offset = font.glyph_offsets[index];
        // Equal offsets mark a glyph without data, such as a space. This comes before the range
        // check because an empty last glyph may have its offset at the very end of the table.
        if (offset == font.glyph_offsets[index + 1]) return glyph;
        require(nesting <= max_nesting && offset < font.glyf_length);

        FontReader reader = font.reader_at(font.glyf_offset + offset);
        const int contour_count = reader.s16();
        // Braced initialisers are evaluated from left to right, so the four reads keep the order
        // of the data.
        glyph.bounds = {reader.s16(), reader.s16(), reader.s16(), reader.s16()};
        if (contour_count > 0) read_contours(reader, contour_count, glyph);
        if (contour_count < 0) read_components(reader, nesting, glyph);
        require(reader.position() <= font.glyf_offset + font.glyf_length);
        // Points count again at each level that copies them: a composite with one simple part of
        // 10 points spends 1 + 10 + 10 = 21.
        spend(glyph.points.size());
        widen_bounds_to_points(glyph);
        return glyph;
    }

private:
    void require(bool condition) const {
        if (!condition) Report_Invalid_Font_Data(font);
    }

    void spend(std::size_t work) {
        work_done += work;
        require(work_done <= max_points_and_components);
    }

    void read_contours(FontReader& reader, int contour_count, RawGlyph& glyph) const {
        std::size_t point_count = 0;
        for (int i = 0; i < contour_count; ++i) {
            // The data names the last point of each contour, so 3 and 7 become 4 and 8. Ends must
            // rise strictly, which gives each contour at least one point.
            const std::size_t end = reader.u16() + 1U;
            require(end > point_count);
            glyph.contour_ends.push_back(point_count = end);
        }
        reader.skip(reader.u16());  // hinting instructions
        glyph.points.resize(point_count);
        read_flags(reader, glyph.points);
        read_coordinates(reader, glyph.points, &GlyphPoint::x, XIsByte, XSameOrPositive);
        read_coordinates(reader, glyph.points, &GlyphPoint::y, YIsByte, YSameOrPositive);
    }

    void read_components(FontReader& reader, int nesting, RawGlyph& glyph) {
        // Starting with MoreComponents set lets the first component in. A skipped one does not end
        // the list, since continue goes on to test the flags just read.
        for (std::uint16_t flags = MoreComponents; flags & MoreComponents;) {
            spend(1);
            flags = reader.u16();
            const int index = font.existing_glyph(reader.u16());
            const Placement placement = read_placement(reader, flags);
            if (!(flags & ArgumentsAreOffsets)) {
                Report_Warning(0, "Cannot handle part of glyph %d (0x%X).", code, static_cast<unsigned>(code));
                continue;
            }
            // Takes the part's own index, not one that the part may have adopted from its
            // components. If several parts carry the flag, the last one wins.
            if (flags & UseMyMetrics) glyph.metrics_index = index;

            const RawGlyph part = LoadGlyph(index, nesting + 1);
            // Must run before the part's points are appended, while the size still counts the
            // earlier points only. With 10 of them, ends 4 and 8 become 14 and 18.
            for (const std::size_t end : part.contour_ends) glyph.contour_ends.push_back(glyph.points.size() + end);
            for (const RawPoint& point : part.points)
                glyph.points.push_back({placement.apply(point.position), point.flags});
        }
    }

    const FontFileInfo& font;
    char16_t code;
    std::size_t work_done = 0;
};

// Between two control points in a row the curve passes through their midpoint.
GlyphPoint curve_point_towards(const RawPoint& control, const RawPoint& neighbour) {
    if (neighbour.on_curve()) return neighbour.position;
    return {0.5 * (control.position.x + neighbour.position.x), 0.5 * (control.position.y + neighbour.position.y)};
}

void append_contour(Array<GlyphSegment>& segments, std::span<const RawPoint> points) {
    // The contour is a ring, and each step handles the point after i. An off-curve point gives a
    // curve, and an on-curve point gives a line unless the curve before it already ends there. For
    // A on, B off, C on this yields the curve A B C, nothing at C, then the line from C to A.
    for (std::size_t i = 0; i < points.size(); ++i) {
        const RawPoint& previous = points[i];
        const RawPoint& point = points[(i + 1) % points.size()];
        const RawPoint& next = points[(i + 2) % points.size()];
        if (!point.on_curve()) {
            segments.push_back(Make_Glyph_Curve(curve_point_towards(point, previous), point.position,
                                                curve_point_towards(point, next)));
        } else if (previous.on_curve()) {
            segments.push_back(Make_Glyph_Line(previous.position, point.position));
        }
    }
}

}  // namespace

GlyphOutline MakeGlyphOutline(const FontFileInfo& font, int glyph_index, char16_t code) {
    RawGlyph raw = GlyphLoader(font, code).LoadGlyph(glyph_index, 0);
    // Only the points are scaled; the bounds stay in font units.
    for (RawPoint& point : raw.points) {
        point.position = {point.position.x / font.units_per_em, point.position.y / font.units_per_em};
    }

    GlyphOutline outline{{}, raw.bounds, font.units_per_em, glyph_index, raw.metrics_index};
    std::size_t begin = 0;
    for (const std::size_t end : raw.contour_ends) {
        append_contour(outline.segments, std::span(raw.points).subspan(begin, end - begin));
        begin = end;
    }
    return outline;
}

}  // namespace corvel
