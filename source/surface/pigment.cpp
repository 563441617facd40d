/*
 * Finishes pigments after parsing and then works out their colours. `Post_Pigment` has to run
 * first: it swaps in the quick colour, supplies a default blend map where one is missing and
 * records whether light gets through. `Compute_Patterned_Pigment` relies on that, since it follows
 * `blend_map` without a check. It warps the point, lets the pattern's value select map entries and
 * mixes them, going back through `Compute_Pigment` for entries that are pigments themselves.
 */
#include "surface/pigment.h"

#include <cmath>

#include "base/messages.h"
#include "image/image.h"
#include "math/numeric.h"
#include "surface/default_colour_maps.h"
#include "surface/geometry_queries.h"
#include "surface/image_map.h"

namespace corvel {
namespace {

bool lets_light_through(const Colour& colour) {
    return std::abs(colour.filter) > epsilon || std::abs(colour.transmit) > epsilon;
}

// The colour comes by value because the caller may pass the pigment's own `quick_colour`, which
// the reset wipes out.
void make_plain(Pigment& pigment, Colour colour) {
    pigment = Pigment{};
    pigment.type = Pattern_Type::Plain;
    pigment.colour = colour;
}

// True when some entry lets light through.
bool post_entries(Blend_Map& map) {
    bool see_through = false;
    for (Blend_Map_Entry& entry : map.entries) {
        if (map.holds_pigments()) {
            const auto& pigment = std::get<Shared<Pigment>>(entry.contents);
            if (!pigment) Report_Error("Missing pigment");
            // `|=` does not short-circuit, so the remaining nested pigments are still finished
            // after one has proved see-through.
            see_through |= Post_Pigment(*pigment);
        } else {
            see_through |= lets_light_through(entry.colour());
        }
    }
    return see_through;
}

// True when the pigment lets light through.
bool complete(Pigment& pigment) {
    switch (pigment.type) {
        case Pattern_Type::None:
            Report_Warning(150, "No pigment type given.");
            make_plain(pigment, {});
            return false;
        // A plain colour is the same at every point, so its warps are dropped.
        case Pattern_Type::Plain: pigment.warps = Array<Warp>(); return lets_light_through(pigment.colour);
        // An image shown `once` is clear beyond its edge, so even opaque pixels leave the pigment
        // see-through.
        case Pattern_Type::ImageMap: return pigment.image().once || !Image_Is_Opaque(pigment.image());
        case Pattern_Type::Average:
            if (!pigment.blend_map) Report_Error("Missing pigment_map in average pigment");
            return post_entries(*pigment.blend_map);
        default:
            if (!pigment.blend_map) pigment.blend_map = Default_Colour_Map(pigment.type);
            return post_entries(*pigment.blend_map);
    }
}

// A nested pigment receives the point already warped by its owner and applies its own warps on top
// of that.
PigmentSample sample_entry(const Blend_Map_Entry& entry, const Vector3& point, const Intersection* hit) {
    if (const Colour* colour = std::get_if<Colour>(&entry.contents)) return {*colour};
    return Compute_Pigment(entry.pigment(), point, hit);
}

// Here an entry's `value` is its weight: values 1 and 3 give a quarter of the first colour and
// three quarters of the second. Weights that add up to zero give a default colour instead of a
// division by zero.
Colour average_colour(const Blend_Map& map, const Vector3& point, const Intersection* hit) {
    Colour sum;
    double total_weight = 0.0;
    for (const Blend_Map_Entry& entry : map.entries) {
        sum += sample_entry(entry, point, hit).colour * entry.value;
        total_weight += entry.value;
    }
    return total_weight != 0.0 ? sum / total_weight : Colour{};
}

// Uses the first entry alone and looks it up at the surface's UV point, so the pigment's own warps
// play no part.
Colour uv_mapped_colour(const Blend_Map& map, const Intersection* hit) {
    if (!hit) Report_Error("The 'uv_mapping' pattern cannot be used as part of a pigment function!");
    return sample_entry(map.entries.front(), UV_Point_Of(*hit), hit).colour;
}

PigmentSample blended_sample(const Pigment& pigment, const Vector3& point, const Intersection* hit) {
    const BlendPair pair = Find_Blend_Map_Entries(Evaluate_TPat(pigment, point, hit), *pigment.blend_map);
    const PigmentSample current = sample_entry(*pair.current, point, hit);
    // Must come before `previous` is read, as a single entry needs no second sample.
    if (pair.is_single()) return current;
    const PigmentSample previous = sample_entry(*pair.previous, point, hit);
    // A fraction of 0.25 gives three quarters of `previous` and a quarter of `current`.
    return {previous.colour + (current.colour - previous.colour) * pair.fraction, current.found || previous.found};
}

void convert_filter(Colour& colour) {
    colour.transmit += colour.filter;
    colour.filter = 0.0f;
}

}  // namespace

bool Post_Pigment(Pigment& pigment) {
    if (!pigment.flags.has(PatternFlag::POST_DONE)) {
        if (pigment.quick_colour) make_plain(pigment, *pigment.quick_colour);
        const bool see_through = complete(pigment);
        // The flags are set last because `make_plain` resets them along with the rest of the
        // pigment.
        pigment.flags.set(PatternFlag::HAS_FILTER, see_through);
        pigment.flags.set(PatternFlag::POST_DONE);
    }
    return pigment.flags.has(PatternFlag::HAS_FILTER);
}

PigmentSample Compute_Patterned_Pigment(const Pigment& pigment, const Vector3& point, const Intersection* hit) {
    switch (pigment.type) {
        case Pattern_Type::None: return {};
        case Pattern_Type::Average: return {average_colour(*pigment.blend_map, Warp_Point(point, pigment), hit)};
        case Pattern_Type::UVMapping: return {uv_mapped_colour(*pigment.blend_map, hit)};
        case Pattern_Type::ImageMap: return Image_Map_Colour(Warp_Point(point, pigment), pigment);
        default: return blended_sample(pigment, Warp_Point(point, pigment), hit);
    }
}

// Works in place, also on nested pigments that others may share. A second pass changes nothing,
// because the filter it would add is already 0.
void Convert_Filter_To_Transmit(Pigment& pigment) {
    if (pigment.quick_colour) convert_filter(*pigment.quick_colour);
    if (pigment.type == Pattern_Type::Plain) return convert_filter(pigment.colour);
    if (!pigment.blend_map) return;
    for (Blend_Map_Entry& entry : pigment.blend_map->entries) {
        if (Colour* colour = std::get_if<Colour>(&entry.contents)) {
            convert_filter(*colour);
        } else if (const auto& inner = std::get<Shared<Pigment>>(entry.contents)) {
            Convert_Filter_To_Transmit(*inner);
        }
    }
}

}  // namespace corvel
