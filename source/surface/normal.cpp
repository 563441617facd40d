/*
 * Tilts a surface normal as a TNormal prescribes. Perturb_Normal takes one of three routes:
 * blending the normals of a map's entries, which calls it again for each of them; a direct formula
 * for the pattern types that have one; or sampling any other pattern as a height field. Normals
 * are carried into the pattern's space for the work and out again afterwards, except for uv-mapped
 * normal maps. Post_Tnormal checks a normal and the ones nested in its map beforehand.
 */
#include "surface/normal.h"

#include <array>
#include <cmath>

#include "base/language_version.h"
#include "base/messages.h"
#include "surface/crackle.h"
#include "surface/geometry_queries.h"
#include "surface/image_map.h"
#include "surface/natural_patterns.h"
#include "surface/tiling_patterns.h"

namespace corvel {
namespace {

// Up to version 3.1 bumps kept their direction and depth however the pattern was turned or scaled.
bool normals_follow_transforms() {
    return language_version > 310;
}

Vector3 unit(const Vector3& vector) {
    return Normalised_Or(vector, vector);
}

// Must be paired with out_of_pattern_space. Both test the language version, so a normal that was
// not warped on the way in is only normalised on the way out.
Vector3 into_pattern_space(const Vector3& normal, const TNormal& tnormal) {
    return normals_follow_transforms() ? Warp_Normal(normal, tnormal) : normal;
}

Vector3 out_of_pattern_space(const Vector3& normal, const TNormal& tnormal) {
    return normals_follow_transforms() ? Unwarp_Normal(normal, tnormal) : unit(normal);
}

// An entry without a normal of its own stands for the unbumped surface.
Vector3 perturb_by_entry(const Vector3& normal, const Blend_Map_Entry& entry, const Vector3& point, Intersection* hit) {
    return entry.normal() ? Perturb_Normal(normal, *entry.normal(), point, hit) : normal;
}

Vector3 average_normal(const Vector3& normal, const Blend_Map& map, const Vector3& point, Intersection* hit) {
    Vector3 sum;
    float total_weight = 0.0f;
    for (const Blend_Map_Entry& entry : map.entries) {
        sum += perturb_by_entry(normal, entry, point, hit) * entry.value;
        total_weight += entry.value;
    }
    // Weights of 1 and 3 give the entries a quarter and three quarters of the result. Weights that
    // add up to zero leave the normal alone instead of dividing by zero.
    return total_weight != 0.0f ? sum / total_weight : normal;
}

// Every source tilts the normal away from itself by `tilt(distance, frequency)`.
template <typename Tilt>
Vector3 wave_normal(Vector3 normal, const Vector3& point, Tilt tilt) {
    const std::span<const WaveSource> sources = Wave_Sources();
    const auto count = static_cast<double>(sources.size());
    for (const WaveSource& source : sources) {
        const double distance = Distance_From_Wave_Source(point, source);
        // Dividing by the distance turns the offset into a unit direction, and dividing by the
        // count averages the tilts. At the source itself the offset is zero, so that source adds
        // nothing.
        normal += (point - source.position) * (tilt(distance, source.frequency) / (count * distance));
    }
    return normal;
}

Vector3 wrinkles(const Vector3& point) {
    constexpr int octaves = 10;
    Vector3 sum;
    double frequency = 1.0;
    for (int octave = 0; octave < octaves; ++octave, frequency *= 2.0) {
        // Taking absolute values makes every component non-negative, so octaves reinforce one
        // another and the tilt always leans towards the positive axes.
        sum += Abs(DNoise(point * frequency)) * (1.0 / frequency);
    }
    return sum;
}

Vector3 quilt_bulge(const Vector3& point, const QuiltedValues& quilt) {
    // Unlike floor, this puts a negative whole number in the cell below it.
    const auto offset = [](double c) { return c - (c >= 0.0 ? std::floor(c) : -std::floor(-c) - 1.0) - 0.5; };
    const Vector3 from_centre{offset(point.x), offset(point.y), offset(point.z)};
    return from_centre * quilt_cubic(Length(from_centre), quilt);
}

// Without `coords` the facets divide up the directions of a curved surface; with it they divide up space.
Vector3 facet_normal(const Vector3& normal, const Vector3& point, const FacetsValues& facets) {
    constexpr double least_size = 1e-6;
    // Sizes below the least, including zero and negative ones, are treated as the least, so the
    // scale stays finite and positive.
    const double scale = facets.size < least_size ? 1.0 / least_size : 1.0 / facets.size;
    // The cell point nearest the scaled normal becomes the new normal, so all directions within
    // one cell shade alike. It is not of unit length; that is left to the callers.
    if (facets.coords == 0.0) return Nearest_Cell_Point(normal * scale, facets.metric);
    // The noise is taken at the cell's point and not at the surface point, so one facet has one
    // tilt throughout.
    const Vector3 tilt = DNoise(Nearest_Cell_Point(point * scale, facets.metric));
    // Removing the part of the tilt that lies along the normal leaves a sideways push. This holds
    // only for a normal of unit length.
    return normal + facets.coords * (tilt - Dot(tilt, normal) * normal);
}

// The normal and the point are in the pattern's space.
Vector3 perturb_by_formula(const Vector3& normal, const TNormal& tnormal, const Vector3& point, Intersection* hit) {
    const double amount = tnormal.amount;
    switch (tnormal.type) {
        // Needs a blend map. The amount of this outer normal plays no part; each entry applies its
        // own.
        case Pattern_Type::Average: return average_normal(normal, *tnormal.blend_map, point, hit);
        case Pattern_Type::ImageMap: return Bump_Map_Normal(point, tnormal, normal);
        case Pattern_Type::Waves:
            return wave_normal(normal, point, [&](double distance, double frequency) {
                // Matches waves_pattern: every source has its own frequency, and slower waves tilt
                // the surface more.
                return sine_wave_value(tnormal.frequency * frequency * distance + tnormal.phase) * amount / frequency;
            });
        case Pattern_Type::Ripples:
            return wave_normal(normal, point, [&](double distance, double) {
                return sine_wave_value(tnormal.frequency * distance + tnormal.phase) * amount;
            });
        case Pattern_Type::Wrinkles: return normal + amount * wrinkles(point);
        case Pattern_Type::Bumps: return normal + amount * DNoise(point);
        case Pattern_Type::Dents: return normal + amount * dents_pattern(point, tnormal) * DNoise(point);
        case Pattern_Type::Quilted:
            return normal + amount * quilt_bulge(point, std::get<QuiltedValues>(tnormal.values));
        // Warping can change the normal's length, and facet_normal needs a unit vector for its
        // projection.
        case Pattern_Type::Facets: return facet_normal(unit(normal), point, std::get<FacetsValues>(tnormal.values));
        default:
            // A plain or uv-mapped normal carries a normal map and is perturbed by it; without one it has no bump of
            // its own and leaves the surface as it is, as an empty entry of a map does.
            return normal;
    }
}

// A cubic that meets the height and slope of both ends: at f = 0 it gives the start height, at f =
// 1 the end height. Heights 0 and 1 with flat slopes give 0.15625 at f = 0.25.
double hermite_interpolate(double f, const UVVector& start, const UVVector& end) {
    const auto [height, start_slope] = start;
    const double drop = height - end.u;
    return height + start_slope * f - (end.v + 3.0 * drop + 2.0 * start_slope) * f * f +
           (2.0 * drop + start_slope + end.v) * f * f * f;
}

// Without a map the pattern's own value is the height. With one, the entries must hold heights and
// slopes.
double height_at(const TNormal& tnormal, const Vector3& point, const Intersection* hit) {
    const double value = Evaluate_TPat(tnormal, point, hit);
    if (!tnormal.blend_map) return value;
    const BlendPair pair = Find_Blend_Map_Entries(value, *tnormal.blend_map);
    if (pair.is_single()) return pair.current->height_and_slope().u;
    return hermite_interpolate(pair.fraction, pair.previous->height_and_slope(), pair.current->height_and_slope());
}

// Treats the pattern as a height and tilts the normal downhill. The normal is in the pattern's space, the point not.
Vector3 perturb_by_gradient(Vector3 normal, const TNormal& tnormal, const Vector3& point, const Intersection* hit) {
    // The four directions add up to zero, so a constant height cancels out and only differences
    // between the samples tilt the normal.
    static constexpr std::array<Vector3, 4> tetrahedron{{{0.942809041, -0.333333333, 0.0},
                                                         {-0.471404521, -0.333333333, 0.816496581},
                                                         {-0.471404521, -0.333333333, -0.816496581},
                                                         {0.0, 1.0, 0.0}}};
    // An accuracy of zero would make the strength infinite.
    if (tnormal.accuracy == 0.0f) return normal;
    // Height differences grow with the sampling distance, so dividing by it keeps an even slope
    // equally strong at any accuracy. With the defaults the strength is -2.5; the minus sign turns
    // the normal away from higher samples.
    const double strength = (0.02 / tnormal.accuracy) * tnormal.amount * -5.0;
    const bool warp_once = normals_follow_transforms();
    // The samples are spaced in the same space as the normal. Now that normals follow transforms,
    // the centre is warped once and the offsets are added in pattern space; in older scenes the
    // offsets are added first and each sample is warped.
    const Vector3 centre = warp_once ? Warp_Point(point, tnormal) : point;
    for (const Vector3& direction : tetrahedron) {
        const Vector3 sample = centre + direction * tnormal.accuracy;
        normal += direction * (height_at(tnormal, warp_once ? sample : Warp_Point(sample, tnormal), hit) * strength);
    }
    return normal;
}

Vector3 perturb_by_map(const Vector3& normal, const TNormal& tnormal, const Vector3& point, Intersection* hit) {
    const Blend_Map& map = *tnormal.blend_map;
    if (tnormal.type == Pattern_Type::UVMapping) {
        // Only the first entry is used, at the hit's uv point. Without a hit there is no such
        // point, and the normal is returned as it came.
        return hit ? perturb_by_entry(normal, map.entries.front(), UV_Point_Of(*hit), hit) : normal;
    }
    const Vector3 warped = Warp_Point(point, tnormal);
    const BlendPair pair = Find_Blend_Map_Entries(Evaluate_TPat(tnormal, warped, hit), map);
    const Vector3 local = into_pattern_space(normal, tnormal);
    // The current entry is evaluated before the previous one. Both record their normal in the hit,
    // which slope patterns read, so swapping them could change the result.
    Vector3 result = perturb_by_entry(local, *pair.current, warped, hit);
    if (!pair.is_single()) {
        const auto share = static_cast<float>(pair.fraction);
        // The fraction belongs to the current entry: 0.25 takes three quarters from the previous
        // entry and one quarter from this one.
        result = perturb_by_entry(local, *pair.previous, warped, hit) * (1.0f - share) + result * share;
    }
    return out_of_pattern_space(result, tnormal);
}

bool has_normal_map(const TNormal& tnormal) {
    return tnormal.blend_map && tnormal.blend_map->type == Blend_Map_Type::Normal;
}

Vector3 perturbed(const Vector3& normal, const TNormal& tnormal, const Vector3& point, Intersection* hit) {
    // An averaged map uses all its entries by weight instead of choosing a pair by value, so it
    // goes to the formulas.
    if (has_normal_map(tnormal) && tnormal.type != Pattern_Type::Average) {
        return unit(perturb_by_map(normal, tnormal, point, hit));
    }
    const Vector3 local = into_pattern_space(normal, tnormal);
    // This relies on the order of Pattern_Type: every type up to Dents is handled by
    // perturb_by_formula. That function receives a warped point, while perturb_by_gradient does
    // its own warping.
    const Vector3 result = tnormal.type <= Pattern_Type::Dents
                               ? perturb_by_formula(local, tnormal, Warp_Point(point, tnormal), hit)
                               : perturb_by_gradient(local, tnormal, point, hit);
    return out_of_pattern_space(result, tnormal);
}

}  // namespace

void Post_Tnormal(TNormal& tnormal) {
    if (tnormal.flags.has(PatternFlag::POST_DONE)) return;
    if (tnormal.type == Pattern_Type::None) Report_Error("No normal type given.");
    // Set before descending into the map, so a normal reached more than once is prepared only
    // once.
    tnormal.flags.set(PatternFlag::POST_DONE);
    if (!has_normal_map(tnormal)) return;
    for (Blend_Map_Entry& entry : tnormal.blend_map->entries) {
        if (const auto& inner = std::get<Shared<TNormal>>(entry.contents)) {
            // Passed down before the inner normal is processed, so that the flag reaches deeper
            // levels through the same recursion.
            inner->flags.set(tnormal.flags & PatternFlag::NO_BUMP_SCALE);
            Post_Tnormal(*inner);
        }
    }
}

Vector3 Perturb_Normal(const Vector3& normal, const TNormal& tnormal, const Vector3& point, Intersection* hit) {
    const Vector3 result = perturbed(normal, tnormal, point, hit);
    // Nested calls write to the same hit, and the outermost writes last, so its result is the one
    // that remains.
    if (hit) Set_Perturbed_Normal(*hit, result);
    return result;
}

}  // namespace corvel
