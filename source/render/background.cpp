/*
 * Gives a ray that leaves the scene full transparency where a picture with alpha asks for it, and
 * otherwise the plain background, seen through the sky sphere's layers if there are any.
 */
#include "render/background.h"

#include <cmath>

#include "options/render_options.h"
#include "render/trace.h"
#include "scene/frame.h"

namespace corvel {

namespace {

Colour sky_colour(const Sky_Sphere& sky, const Vector3& direction) {
    const Vector3 point = Inverse_Transform_Point(direction, sky.transform);

    Vector3 own_light;
    Vector3 tint = Uniform_Vector(1.0);
    double filter = 1.0;
    double transmit = 1.0;
    double visible = 1.0;
    // Runs from the last pigment, which lies on top, back to the first. visible is the share let
    // through so far: a top layer with transmit 0.5 and filter 0 adds half its colour, and an
    // opaque one below adds its colour times 0.5 and shuts out the background.
    for (auto pigment = sky.pigments.rbegin(); pigment != sky.pigments.rend(); ++pigment) {
        const Colour layer = Compute_Pigment(*pigment, point, nullptr).colour;
        own_light += (1.0 - layer.filter - layer.transmit) * visible * Rgb(layer);
        tint *= Rgb(layer);
        filter *= layer.filter;
        transmit *= layer.transmit;
        visible = std::abs(transmit) + std::abs(filter);
    }
    return Make_Colour((filter * tint + Uniform_Vector(transmit)) * Rgb(frame.background) + own_light, 0.0, transmit);
}

}  // namespace

Colour Compute_Background_Colour(const Ray& ray) {
    // A picture with alpha is meant to be laid over another, so its background only lights and mirrors.
    if (options.output_alpha && Radiosity_Depth <= 1 && !Reflected_Ray_Flag) return {.transmit = 1.0F};

    if (frame.sky_sphere && !frame.sky_sphere->pigments.empty()) return sky_colour(*frame.sky_sphere, ray.direction);
    return Make_Colour(Rgb(frame.background), 0.0, 1.0);
}

}  // namespace corvel
