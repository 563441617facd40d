/*
 * Evaluates a pattern at a point and maintains the list of warps that a pattern carries.
 * Evaluate_TPat gets a raw value from the formula for the pattern's type, repeats it by frequency
 * and phase, and then shapes it with the wave type. It applies no warps itself, so callers pass a
 * point already in the pattern's space. The warp list is kept with the newest at the front, and
 * classic turbulence is looked for only at the back.
 */
#include "surface/pattern.h"

#include <cmath>

#include "base/messages.h"
#include "surface/crackle.h"
#include "surface/fractal_patterns.h"
#include "surface/geometric_patterns.h"
#include "surface/geometry_queries.h"
#include "surface/image_map.h"
#include "surface/natural_patterns.h"
#include "surface/pigment.h"
#include "surface/tiling_patterns.h"

namespace corvel {
namespace {

// A value of exactly 1 is kept, while 2.3 becomes 0.3. Negative values pass through and are lifted
// later by `repeated`.
double wrap_above_one(double value) {
    return value > 1.0 ? std::fmod(value, 1.0) : value;
}

double object_pattern(const Vector3& point, const SceneObject& object) {
    return Pattern_Object_Contains(object, point) ? 1.0 : 0.0;
}

double function_pattern(const Vector3& point, const FunctionID& function) {
    return wrap_above_one(Run_Function(function, point.x, point.y, point.z));
}

// A pigment that yields no colour at this point counts as 0.
double pigment_pattern(const Vector3& point, const Pigment& pigment, const Intersection* hit) {
    const PigmentSample sample = Compute_Pigment(pigment, point, hit);
    return sample.found ? Grey(sample.colour) : 0.0;
}

// The type and the stored values must agree, since std::get throws when the variant holds another
// alternative. Results may lie outside 0..1.
double raw_value(const TPattern& pattern, const Vector3& point, const Intersection* hit) {
    using enum Pattern_Type;
    const PatternValues& values = pattern.values;
    switch (pattern.type) {
        case Bozo:
        case Bumps:
        case Spotted: return Noise(point, pattern.noise_generator);
        case Agate: return agate_pattern(point, pattern);
        case Boxed: return boxed_pattern(point);
        case Brick: return brick_pattern(point, std::get<BrickValues>(values));
        case Cells: return cells_pattern(point);
        case Checker: return checker_pattern(point);
        case Crackle: return crackle_pattern(point, pattern);
        case Cylindrical: return cylindrical_pattern(point);
        case DensityFile: return density_file_pattern(point, std::get<Density_File>(values));
        case Dents: return dents_pattern(point, pattern);
        case Function: return function_pattern(point, std::get<FunctionID>(values));
        case Gradient: return wrap_above_one(Dot(std::get<GradientValues>(values).direction, point));
        case Granite: return granite_pattern(point, pattern);
        case Hexagon: return hexagon_pattern(point);
        case ImagePattern: return Image_Pattern_Value(point, pattern);
        case Leopard: return leopard_pattern(point);
        case Marble: return marble_pattern(point, pattern);
        case Object: return object_pattern(point, *std::get<Shared<SceneObject>>(values));
        case Onion: return onion_pattern(point);
        case PigmentPattern: return pigment_pattern(point, *std::get<Shared<Pigment>>(values), hit);
        case Planar: return planar_pattern(point);
        case Quilted: return quilted_pattern(point, std::get<QuiltedValues>(values));
        case Radial: return radial_pattern(point);
        case Ripples: return ripples_pattern(point, pattern);
        case Slope: return slope_pattern(point, *std::get<Shared<SlopeValues>>(values), hit);
        case Spherical: return spherical_pattern(point);
        case Spiral1: return spiral1_pattern(point, pattern);
        case Spiral2: return spiral2_pattern(point, pattern);
        case Waves: return waves_pattern(point, pattern);
        case Wood: return wood_pattern(point, pattern);
        case Wrinkles: return wrinkles_pattern(point, pattern);
        default:
            // Fractal types are recognised as a group here. A type that has no scalar value of its
            // own ends in the error.
            if (Is_Fractal(pattern.type)) return Fractal_Pattern_Value(point, pattern);
            Report_Error("Problem in Evaluate_TPat.");
    }
}

double repeated(double value, const TPattern& pattern) {
    // A little above 1, so that a value of exactly 1 still selects the end of the map.
    constexpr double period = 1.00001;
    // A frequency of 0 turns off the phase as well, and values above 1 are then left as they are.
    if (pattern.frequency != 0.0f) {
        value = value * pattern.frequency + pattern.phase;
        // The remainder keeps the sign of the value, so negative results still reach the last
        // step. With frequency 2 and phase 0, 0.75 becomes 1.5 and then 0.49999.
        if (std::abs(value) >= period) value = std::fmod(value, period);
    }
    // Lifts negative values into the range above 0: -0.25 becomes 0.75.
    return value < 0.0 ? value - std::floor(value) : value;
}

double shaped(double value, const TPattern& pattern) {
    switch (pattern.wave_type) {
        case Wave_Type::Ramp: break;
        // Starts halfway up: 0 gives 0.5, 0.25 gives 1 and 0.75 gives 0.
        case Wave_Type::Sine: return (sine_wave_value(value) + 1.0) * 0.5;
        case Wave_Type::Triangle: return triangle_wave_value(value);
        // Halving the value makes one full arch per repeat: 0 gives 0, 0.5 gives 1, and 1 returns
        // to 0.
        case Wave_Type::Scallop: return std::abs(sine_wave_value(value * 0.5));
        case Wave_Type::Cubic: return value * value * (3.0 - 2.0 * value);
        // Relies on `repeated` having removed negative values, for which a fractional exponent
        // would give NaN.
        case Wave_Type::Poly: return std::pow(value, static_cast<double>(pattern.exponent));
    }
    return value;
}

}  // namespace

double Evaluate_TPat(const TPattern& pattern, const Vector3& point, const Intersection* hit) {
    // The order matters: the wave shapes expect a value that has already been repeated.
    return shaped(repeated(raw_value(pattern, point, hit), pattern), pattern);
}

// A point meets the newest warp first, and transformations with no other warp between them share one.
void Transform_TPattern(TPattern& pattern, const Transform& transform) {
    Array<Warp>& warps = pattern.warps;
    if (warps.empty() || !std::holds_alternative<TransformWarp>(warps.front())) {
        // Inserting at the front leaves the last warp in place, where find_classic_turbulence
        // looks for it. It also invalidates pointers and references into the list.
        warps.insert(warps.begin(), TransformWarp{});
    }
    // Scaling and then rotating therefore leaves a single warp, but a different warp added at the
    // front between the two would keep them apart.
    Compose_Transforms(std::get<TransformWarp>(warps.front()).transform, transform);
}

// Only the last warp is examined, so classic turbulence anywhere else is not found. The pointer is
// good until the list changes.
const ClassicTurbulence* find_classic_turbulence(const TPattern& pattern) {
    return pattern.warps.empty() ? nullptr : std::get_if<ClassicTurbulence>(&pattern.warps.back());
}

// A new one goes to the back, where the point meets it last. Calling again returns the same one as
// long as it is still last.
ClassicTurbulence& Ensure_Classic_Turbulence(TPattern& pattern) {
    if (!find_classic_turbulence(pattern)) pattern.warps.emplace_back(ClassicTurbulence{});
    return std::get<ClassicTurbulence>(pattern.warps.back());
}

}  // namespace corvel
