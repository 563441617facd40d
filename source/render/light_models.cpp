/*
 * Computes the light that a surface sends towards the viewer from one light source. Reflect_Light
 * adds up the diffuse, highlight and iridescent parts, skipping those whose finish setting is off.
 * The vectors are used as unit vectors, with `view` running towards the surface and `to_light`
 * away from it.
 */
#include "render/light_models.h"

#include "math/colour.h"
#include "scene/frame.h"
#include "surface/noise.h"
#include "surface/random.h"

namespace corvel {

namespace {

double Compute_Diffuse(const LitSurface& surface, const Vector3& to_light) {
    const Finish& finish = surface.finish;
    // The absolute value lets a normal that points away from the light count the same as one that
    // faces it.
    double facing = std::abs(Dot(surface.normal, to_light));
    if (finish.brilliance != 1.0F) facing = std::pow(facing, finish.brilliance);

    double intensity = facing * finish.diffuse * surface.opacity;
    // Random grain darkens the result by up to `crand`.
    if (finish.crand > 0.0F) intensity -= Random_Number() * random_number_scale * finish.crand;
    return intensity;
}

double Compute_Phong(const LitSurface& surface, const Vector3& to_light) {
    // Far from a tight highlight the power would only underflow.
    constexpr double tight_size = 60.0;
    constexpr double negligible_cosine = 0.0008;

    const Finish& finish = surface.finish;
    const double cosine = Dot(Mirrored(surface.view, surface.normal), to_light);
    // Leaving at zero or below also keeps a negative base out of the power.
    if (cosine <= (finish.phong_size >= tight_size ? negligible_cosine : 0.0)) return 0.0;
    return finish.phong * std::pow(cosine, finish.phong_size);
}

double Compute_Specular(const LitSurface& surface, const Vector3& to_light) {
    // Subtracting the view, which points at the surface, equals adding the direction to the
    // viewer. The sum is not yet of unit length.
    const Vector3 halfway = to_light - surface.view;
    const double along_normal = Dot(halfway, surface.normal);
    if (along_normal <= 0.0) return 0.0;
    // The length is divided out only after the sign test, which also rules out a zero length. With
    // light and viewer both straight above, the values are 2 / 2 = 1, the peak.
    return surface.finish.specular * std::pow(along_normal / Length(halfway), surface.finish.inverse_roughness);
}

// Interference in a thin film, whose thickness the turbulence varies.
Vector3 Compute_Iridescence(const LitSurface& surface, const Vector3& to_light) {
    constexpr Octaves film_octaves{.count = 5, .lambda = 2.0F, .omega = 0.5F};

    const Finish& finish = surface.finish;
    double thickness = finish.irid_thickness;
    if (finish.irid_turbulence != 0.0F) thickness *= Turbulence(surface.point, film_octaves) * finish.irid_turbulence;

    const double cosine = Dot(to_light, surface.normal);
    const double phase_times_wavelength = 4.0 * pi * cosine * thickness;
    const Vector3 wavelength = Rgb(frame.irid_wavelength);
    Vector3 fringes;
    for (const Axis channel : all_axes) {
        // A fringe swings between 0.5 and 1.5, and the three wavelengths put the channels out of
        // step, which makes the colours.
        fringes[channel] = 1.0 - 0.5 * std::cos(phase_times_wavelength / wavelength[channel]);
    }
    return fringes * (Square<double>(finish.irid_amount) * cosine);
}

Vector3 highlights(const LitSurface& surface, const Vector3& to_light, const Vector3& light) {
    const Finish& finish = surface.finish;
    double intensity = 0.0;
    if (finish.phong > 0.0F) intensity += Compute_Phong(surface, to_light);
    if (finish.specular > 0.0F) intensity += Compute_Specular(surface, to_light);
    // Without a metallic finish the highlight keeps the light's own colour; with no intensity
    // there is nothing to tint.
    if (finish.metallic <= 0.0F || intensity == 0.0) return intensity * light;
    return intensity * light * Metallic_Tint(finish.metallic, surface.colour, Dot(to_light, surface.normal));
}

}  // namespace

Vector3 Reflect_Light(const LitSurface& surface, const Vector3& to_light, const Vector3& light, bool with_highlights) {
    Vector3 sum;
    if (surface.finish.diffuse > 0.0F) sum += Compute_Diffuse(surface, to_light) * light * surface.colour;
    if (with_highlights) sum += highlights(surface, to_light, light);
    if (surface.finish.irid_amount > 0.0F) sum += Compute_Iridescence(surface, to_light);
    return sum;
}

Vector3 Metallic_Tint(double metallic, const Vector3& colour, double cosine) {
    // A fit to the Fresnel curve: 0 head on, 1 at a right angle.
    const double incidence = Safe_Acos(cosine) / half_pi;
    // Head on, 0.014567225 / 1.2544 equals the constant subtracted, which gives 0. At 45 degrees
    // the result is still about 0.026, and at a right angle it reaches 1. The clamp takes up
    // rounding at both ends.
    const double grazing = std::clamp(0.014567225 / Square(incidence - 1.12) - 0.011612903, 0.0, 1.0);
    const Vector3 white = Uniform_Vector(1.0);
    // A fully metallic surface gives its own colour head on and fades to white at grazing angles;
    // a `metallic` of 0 gives white throughout.
    return white + metallic * (1.0 - grazing) * (colour - white);
}

}  // namespace corvel
