/*
 * Carries a ray across the surface of an interior and returns the light seen beyond it.
 * Trace_Refracted_Light has Cross_Boundary update the ray's interiors and index ratios, then sends
 * the ray on straight, bent, or once for each element of a spectrum. The global dispersion links
 * the steps: its count is set while the light is white, and a nonzero element makes surfaces met
 * deeper in the trace bend light for that element.
 */
#include "render/refraction.h"

#include <algorithm>

#include "base/scoped_value.h"
#include "base/statistics.h"
#include "render/trace.h"
#include "scene/frame.h"
#include "surface/interior.h"

namespace corvel {

namespace {

// A fade power from here on stands for exponential absorption.
constexpr double exponential_fade_power = 1000.0;

// The mean of the spectrum's elements, each refracted on its own.
Colour trace_spectrum(const SurfaceCrossing& crossing, Boundary& boundary) {
    const int count = dispersion.count;
    Vector3 light;
    double transmit = 0.0;
    for (int i = 0; i < count; ++i) {
        // Held through the whole recursive trace, so that later surfaces neither split the ray
        // again nor change the count.
        const ScopedValue element(dispersion.element, i + 1);
        Colour sample;
        Compute_Refraction(crossing, boundary, sample);
        light += Dispersion_Colour(dispersion.element, count) * Rgb(sample);
        transmit += sample.transmit;
    }
    // Each primary covers about a third of the spectrum.
    return Make_Colour(light * (3.0 / count), 0.0, transmit / count);
}

}  // namespace

double Boundary::current_ior_ratio() const {
    if (dispersion.element == 0) return ior_ratio;
    // Runs from 0 to 1, so the middle element keeps the plain ratio: of 7 elements, the 4th gets
    // exponent 0 and the 1st -0.5. The count must be at least 2.
    const double place_in_spectrum = (dispersion.element - 1.0) / (dispersion.count - 1.0);
    return ior_ratio * std::pow(dispersion_ratio, place_in_spectrum - 0.5);
}

Boundary Cross_Boundary(const SurfaceCrossing& crossing, const Interior& interior) {
    Boundary boundary{{crossing.point, crossing.ray.direction, false, crossing.ray.interiors}};
    Ray& onward = boundary.onward;

    // Leaving comes before the look at the surrounding medium and entering after it, so that
    // back() is never the entry just left or entered.
    const std::optional<std::size_t> leaving = Ray_Find_Interior(onward, &interior);
    if (leaving) Ray_Exit_Interior(onward, *leaving);
    const Interior* around = onward.interiors.empty() ? nullptr : onward.interiors.back();
    if (!leaving) Ray_Enter_Interior(onward, &interior);

    const double outer_ior = around ? around->ior : frame.atmosphere_ior;
    const double outer_dispersion = around ? around->dispersion : frame.atmosphere_dispersion;
    // The index before the surface over that beyond it, the inverse of relative_ior: entering 1.5
    // from 1.0 gives 0.667.
    boundary.ior_ratio = leaving ? interior.ior / outer_ior : outer_ior / interior.ior;
    boundary.dispersion_ratio =
        leaving ? interior.dispersion / outer_dispersion : outer_dispersion / interior.dispersion;

    if (dispersion.element == 0) {
        dispersion.count = std::max(interior.dispersion_samples, around ? around->dispersion_samples : 0);
    }
    return boundary;
}

bool Compute_Refraction(const SurfaceCrossing& crossing, Boundary& boundary, Colour& colour) {
    const Vector3& direction = crossing.ray.direction;
    const Vector3 facing = Dot(crossing.normal, direction) > 0.0 ? -crossing.normal : crossing.normal;
    const double n = boundary.current_ior_ratio();
    const double cosine = -Dot(facing, direction);
    // Snell's law for the bent ray; a negative value means there is none. With n = 1.5 and cosine
    // 0.5 it is 1 + 2.25 * (0.25 - 1) = -0.69.
    const double bent_cosine_squared = 1.0 + Square(n) * (Square(cosine) - 1.0);

    if (bent_cosine_squared >= 0.0) {
        Count(Counter::RefractedRays);
        boundary.onward.direction = Normalised(n * direction + (n * cosine - std::sqrt(bent_cosine_squared)) * facing);
        Trace_Secondary_Ray(boundary.onward, colour, crossing.weight);
        return false;
    }
    Count(Counter::InternallyReflectedRays);
    // The crossing still has the interiors from before the surface, so the mirror ray stays in its
    // old medium.
    Trace_Reflected_Ray(crossing, colour);
    return true;
}

Vector3 Dispersion_Colour(int element, int count) {
    const double hue = 0.964 - 0.934 * (element - 1) / (count - 1);
    const auto lobe = [hue](double height, double centre, double narrowness) {
        return std::max(0.0, height - Square(narrowness * (hue - centre)));
    };
    // Red returns faintly at the far end, to make violet.
    return {std::max(lobe(1.15, 0.75, 5.0), lobe(0.12, 0.12, 4.0)), 0.97 * lobe(1.1, 0.57, 4.5),
            0.98 * lobe(1.0, 0.28, 4.0)};
}

RefractedLight Trace_Refracted_Light(const SurfaceCrossing& crossing, const Interior& interior) {
    Boundary boundary = Cross_Boundary(crossing, interior);
    RefractedLight light;
    if (!boundary.bends_light()) {
        Count(Counter::TransmittedRays);
        Trace_Secondary_Ray(boundary.onward, light.colour, crossing.weight);
    } else if (boundary.splits_light()) {
        light.colour = trace_spectrum(crossing, boundary);
    } else {
        light.totally_reflected = Compute_Refraction(crossing, boundary, light.colour);
    }
    return light;
}

Vector3 Interior_Fade(const Interior& interior, double distance) {
    const double travelled = distance / interior.fade_distance;
    const Vector3 limit = Rgb(interior.fade_colour);
    const Vector3 fading = Uniform_Vector(1.0) - limit;
    if (interior.fade_power < exponential_fade_power) {
        // At one fade distance half of the fading part is left: a channel of 0.2 gives 0.2 + 0.8 /
        // 2 = 0.6.
        return limit + fading / (1.0 + std::pow(travelled, interior.fade_power));
    }
    // This form falls towards black, not towards the limit: the same channel gives exp(-0.8) =
    // 0.45.
    return {std::exp(-travelled * fading.x), std::exp(-travelled * fading.y), std::exp(-travelled * fading.z)};
}

}  // namespace corvel
