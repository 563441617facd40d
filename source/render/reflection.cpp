/*
 * Finds how strongly a finish mirrors at the angle of a hit, traces the mirror ray and weights the
 * colour it brings back. Reflection_Amount packs the result into a LayerReflection, whose exponent
 * and reflectivity Mirrored_Colour applies to a colour. Trace_Reflected_Ray needs only a
 * SurfaceCrossing, so Compute_Refraction can use it for total internal reflection.
 */
#include "render/reflection.h"

#include <algorithm>
#include <cmath>

#include "base/messages.h"
#include "base/scoped_value.h"
#include "base/statistics.h"
#include "render/light_models.h"
#include "render/trace.h"
#include "scene/frame.h"
#include "surface/interior.h"

namespace corvel {

namespace {

// The index of refraction beyond the surface over that before it.
double relative_ior(const Ray& ray, const Interior& interior) {
    const InteriorStack& stack = ray.interiors;
    if (!Ray_Find_Interior(ray, &interior)) {
        return interior.ior / (stack.empty() ? frame.atmosphere_ior : stack.back()->ior);
    }
    // Here the ray is inside, so the stack has an entry and size() - 2 cannot wrap. Glass of 1.5
    // alone in an atmosphere of 1.0 gives 0.667.
    return (stack.size() == 1 ? frame.atmosphere_ior : stack[stack.size() - 2]->ior) / interior.ior;
}

// The reflectance of a dielectric for unpolarised light.
double fresnel_reflectance(double ior, double c) {
    const double g_squared = Square(ior) + Square(c) - 1.0;
    if (g_squared < 0.0) return 1.0;  // beyond the critical angle

    const double g = std::sqrt(g_squared);
    const double reflectance =
        0.5 * Square((g - c) / (g + c)) * (1.0 + Square((c * (g + c) - 1.0) / (c * (g - c) + 1.0)));
    // Written so that NaN also becomes 1: with ior 1 and c = 0, g is zero and the quotient is 0 /
    // 0.
    return reflectance < 1.0 ? reflectance : 1.0;
}

double grazing_share(double falloff, double cosine) {
    const double share = std::max(0.0, 1.0 - cosine);
    return falloff == 1.0 ? share : std::pow(share, falloff);
}

// A perturbed normal can send the ray into the surface it should leave.
Vector3 mirror_direction(const SurfaceCrossing& crossing) {
    const Vector3 direction = Mirrored(crossing.ray.direction, crossing.normal);
    if (Dot(direction, crossing.raw_normal) >= 0.0) return direction;
    // Either vector points below the true surface, and mirroring it about raw_normal brings it out
    // again.
    return Mirrored(Dot(direction, crossing.normal) >= 0.0 ? direction : crossing.ray.direction, crossing.raw_normal);
}

}  // namespace

LayerReflection Reflection_Amount(const Finish& finish, const Vector3& pigment, const Vector3& normal, const Ray& ray,
                                  const Interior* interior, double weight) {
    if (finish.fresnel && !interior) Report_Error("Reflection_Type 1 used with no interior.");

    const double cosine = -Dot(normal, ray.direction);
    const double share = finish.fresnel ? fresnel_reflectance(relative_ior(ray, *interior), cosine)
                                        : grazing_share(finish.reflection_falloff, cosine);
    const Vector3 most = Rgb(finish.reflection_max);
    const Vector3 least = Rgb(finish.reflection_min);

    Vector3 reflectivity = least + share * (most - least);
    // Taken before the metallic tint. Without Fresnel it ignores the angle: weight 0.5, maximum
    // 0.8 and minimum 0 give 0.4 even head on, where the reflectivity is 0.
    weight *= Largest_Channel(finish.fresnel ? reflectivity : Max(most, least));
    if (finish.reflection_metallic != 0.0F) reflectivity *= Metallic_Tint(finish.reflection_metallic, pigment, cosine);
    return {normal, reflectivity, weight, finish.inverse_reflection_exponent};
}

void Trace_Reflected_Ray(const SurfaceCrossing& crossing, Colour& colour) {
    Count(Counter::ReflectedRays);
    const ScopedValue reflected(Reflected_Ray_Flag, true);
    // The mirror ray stays in the medium it came through, so its interiors are unchanged.
    const Ray ray{crossing.point, Normalised(mirror_direction(crossing)), false, crossing.ray.interiors};
    Trace_Secondary_Ray(ray, colour, crossing.weight);
    colour.filter = colour.transmit = 0.0F;
}

Vector3 Mirrored_Colour(const Vector3& colour, const LayerReflection& mirror) {
    if (mirror.exponent == 1.0) return colour * mirror.reflectivity;

    Vector3 raised;
    // The clamp is needed because pow of a negative base with a fractional exponent is NaN.
    for (const Axis channel : all_axes) raised[channel] = std::pow(std::max(colour[channel], 0.0), mirror.exponent);
    return raised * mirror.reflectivity;
}

bool Is_Same_Normal(const Vector3& a, const Vector3& b) {
    return Largest_Channel(Abs(a - b)) <= epsilon;
}

}  // namespace corvel
