/*
 * Lays out a string as separate solid letters and intersects rays with them. Build_Text_Glyphs
 * moves a pen along the line by kerning and advance width, and Create_Text places one letter at
 * each stop. Fonts measure in whole units, which are divided by units_per_em to give the letter's
 * own space. LetterSearch takes a ray into that space, rejects it against a box, then tries the
 * two flat caps and the curved walls, pushing hits with their normals already set.
 */
#include "geometry/shapes/text.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/charset.h"
#include "base/language_version.h"
#include "base/messages.h"
#include "geometry/font/font_cache.h"
#include "geometry/shape_support.h"
#include "geometry/shapes/box.h"

namespace corvel {
namespace {

// Nearer hits are dropped, so that a ray starting on a letter does not meet the same surface again
// at once.
constexpr double min_depth = 1e-6;
// Keeps the box from being flat in z even when the thickness is zero.
constexpr double box_margin = 1e-6;
constexpr int first_version_with_charsets = 350;

Extent extent_of(const TextObject& letter) {
    const GlyphBounds& bounds = letter.glyph->bounds;
    const double units_per_em = letter.glyph->units_per_em;
    // A bound of 1024 units at 2048 units per em becomes 0.5. The min and max keep the corners in
    // order for either sign of the thickness.
    return {{bounds.x_min / units_per_em, bounds.y_min / units_per_em, std::min(letter.thickness, 0.0) - box_margin},
            {bounds.x_max / units_per_em, bounds.y_max / units_per_em, std::max(letter.thickness, 0.0) + box_margin}};
}

// One ray's search of one letter. The local direction is not normalised, so depths are those of the scene's ray.
class LetterSearch {
public:
    // The letter, the ray and the stack are held by reference and must outlive the search. One
    // object serves one search, since found_ is not reset.
    LetterSearch(const TextObject& letter, const Ray& ray, IntersectionStack& hits)
        : letter_(letter),
          ray_(ray),
          hits_(hits),
          origin_(To_Shape_Space(ray.origin, letter)),
          direction_(Direction_In_Shape_Space(ray, letter)) {}

    bool intersect_glyph_prism() {
        if (!passes_box()) return false;
        // A ray almost parallel to the caps would divide by nearly zero in try_cap. Both caps are
        // tried even after a hit, because the caller wants every crossing.
        if (std::abs(direction_.z) >= epsilon) {
            try_cap(0.0, {0.0, 0.0, -1.0});
            try_cap(letter_.thickness, {0.0, 0.0, 1.0});
        }
        // A ray along z has a trace of no length, which try_walls could not normalise.
        if (std::abs(direction_.x) >= epsilon || std::abs(direction_.y) >= epsilon) try_walls();
        return found_;
    }

private:
    bool passes_box() const {
        // The bounds are whole font units, which the scaled parts of a glyph may exceed by a fraction.
        const Vector3 margin = Uniform_Vector(1.0 / letter_.glyph->units_per_em);
        const auto [lower, upper] = extent_of(letter_);
        return Intersect_Box(origin_, direction_, lower - margin, upper + margin).has_value();
    }

    void push(double depth, const Vector3& normal) {
        Intersection hit = Make_Hit(letter_, depth, ray_.at(depth));
        hit.normal = Scene_Normal(normal, letter_);
        // A hit that is clipped away does not count, but neither does it undo an earlier success.
        found_ |= Push_If_Unclipped(hits_, hit);
    }

    void try_cap(double z, const Vector3& normal) {
        const double depth = (z - origin_.z) / direction_.z;
        const Vector3 point = origin_ + depth * direction_;
        if (depth > min_depth && point_in_glyph({point.x, point.y}, *letter_.glyph)) push(depth, normal);
    }

    // The walls are hit where the ray's trace in the xy plane crosses the outline. The trace is given unit length, so
    // that the tolerances mean the same however large the text is.
    void try_walls() {
        const double speed = std::sqrt(Square(direction_.x) + Square(direction_.y));
        const GlyphPoint trace{direction_.x / speed, direction_.y / speed};
        // The signed distance of v from a line along the trace. For a trace of (1, 0) it is -v.y,
        // and it changes sign where the outline crosses.
        const auto across = [trace](GlyphPoint v) { return trace.y * v.x - trace.x * v.y; };
        const auto from_origin = [this](GlyphPoint p) { return GlyphPoint{p.x - origin_.x, p.y - origin_.y}; };

        for (const GlyphSegment& segment : letter_.glyph->segments) {
            const double start = across(from_origin(segment.start));
            const auto [lowest, highest] =
                std::minmax({start, across(from_origin(segment.control)), across(from_origin(segment.end))});
            // The curve stays within the triangle of its start, control and end points, so it
            // cannot cross if these lie on one side. A piece that runs along the trace has no
            // single crossing and is passed over.
            if (lowest > 0.0 || highest < 0.0 || highest - lowest < epsilon) continue;

            // Being linear, `across` can be applied to the curve's coefficients one by one, which
            // leaves a quadratic in u.
            for (const double u : solve_quadratic_in_range(across(segment.quadratic), across(segment.linear), start)) {
                const GlyphPoint offset = from_origin(segment.at(u));
                // Dividing by the speed turns length along the trace into the ray's own depth: 3
                // units at speed 2 are depth 1.5.
                const double depth = (offset.x * trace.x + offset.y * trace.y) / speed;
                const double z = origin_.z + depth * direction_.z;
                const GlyphPoint tangent = segment.tangent_at(u);
                // The normal is the tangent turned a quarter to the right, so (0, 1) gives (1, 0).
                if (depth > min_depth && z >= 0.0 && z <= letter_.thickness) push(depth, {tangent.y, -tangent.x, 0.0});
            }
        }
    }

    const TextObject& letter_;
    const Ray& ray_;
    IntersectionStack& hits_;
    Vector3 origin_;
    Vector3 direction_;
    bool found_ = false;
};

bool All_Text_Intersections(const TextObject& letter, const Ray& ray, IntersectionStack& hits) {
    return Counted(TestRow::TrueTypeFont, LetterSearch(letter, ray, hits).intersect_glyph_prism());
}

bool Inside_Text(const Vector3& point, const TextObject& letter) {
    const auto [x, y, z] = To_Shape_Space(point, letter);
    return Unless_Inverted(letter, z >= 0.0 && z <= letter.thickness && point_in_glyph({x, y}, *letter.glyph));
}

void Compute_Text_BBox(TextObject& letter) {
    Set_Local_BBox(letter, extent_of(letter));
}

// No normal method is named, since LetterSearch stores the normal in the hit as it pushes it.
constexpr ShapeMethods<TextObject> text_methods{
    .all_intersections = All_Text_Intersections,
    .inside = Inside_Text,
    .transform = Transform_Shape<Compute_Text_BBox>,
};

Owned<TextObject> Create_Text(Shared<const GlyphOutline> glyph, double thickness, const Vector3& position) {
    Owned<TextObject> letter = Create_Shape<TextObject>("ttf", TextMethods, ObjectType::CsgMember);
    letter->glyph = std::move(glyph);
    letter->thickness = thickness;
    // The bounding box is worked out from the glyph and the thickness, so both must be set before
    // this call.
    Transform_Shape<Compute_Text_BBox>(*letter, Make_Translation_Transform(position));
    return letter;
}

}  // namespace

constinit const ObjectMethods TextMethods = Make_Methods<text_methods>();

void Build_Text_Glyphs(Csg& text, const std::string& font_name, std::u16string_view string, double thickness,
                       const Vector3& offset) {
    FontFileInfo& font = Open_Font_File(font_name);
    if (language_version < first_version_with_charsets && charset == Charset::Ascii) {
        Report_Warning(0,
                       "Text may not be displayed as expected.\n"
                       "Please refer to the user manual regarding changes\n"
                       "in Corvel 3.5 and later.");
    }

    const double em = 1.0 / font.units_per_em;
    Vector3 pen;
    std::optional<int> previous_glyph;
    // The text ends at the first null character. Without one, find returns npos and substr keeps
    // the whole string.
    for (const char16_t code : string.substr(0, string.find(u'\0'))) {
        const Shared<const GlyphOutline> glyph = Outline_For_Character(font, code);
        const GlyphMetrics& metrics = font.metrics[glyph->metrics_index];
        Kerning kerning{-metrics.left_side_bearing, 0};  // the first letter begins at x = 0
        if (previous_glyph)
            kerning = Kerning_Of_Pair(font.kerning, *previous_glyph, glyph->metrics_index, font.units_per_em);

        pen.x += kerning.x * em;
        // Moves the glyph so that its outline starts at the bearing. For a first letter with
        // bearing 100, x_min 120 and 1000 units per em, the pen is at -0.1 and the shift is -0.02,
        // so the outline starts at -0.12 + 0.12 = 0. The vertical kerning moves this letter alone,
        // while the horizontal part stays in the pen.
        const Vector3 shift{static_cast<double>(metrics.left_side_bearing) - glyph->bounds.x_min, 1.0 * kerning.y, 0.0};
        text.children.emplace_back(Create_Text(glyph, thickness, pen + shift * em));
        pen += {metrics.advance_width * em + offset.x, offset.y, 0.0};
        previous_glyph = glyph->glyph_index;
    }
    // The whole list is turned round, so any children already in the union would move too.
    std::ranges::reverse(text.children);
}

}  // namespace corvel
