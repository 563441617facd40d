/*
 * Changes a colour by what lies between a ray's origin and its hit: first rainbows, then media,
 * then fog, each working on the result of the one before. Shadow rays skip the rainbows, and fog
 * only dims them without adding its own light. The rainbows, media and fogs are read from `frame`.
 */
#include "render/atmosphere.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "math/numeric.h"
#include "render/media/media.h"
#include "surface/random.h"

namespace corvel {
namespace {

// How far round the bow a direction lies, from 0 at its top.
double angle_along_bow(const Rainbow& rainbow, const Vector3& direction) {
    const double height = Dot(direction, rainbow.up);
    const double reach = std::sqrt(Square(Dot(direction, rainbow.side)) + Square(height));
    // A direction with no part along `up` or `side` has a reach of 0; dividing is avoided and the
    // angle becomes a quarter turn.
    return Safe_Acos(reach > 0.0 ? height / reach : height);
}

// From 0 at the inner edge to 1 at the outer one; nothing off the bow.
std::optional<double> place_across_bow(const Rainbow& rainbow, const Vector3& direction) {
    const double cosine = Dot(direction, rainbow.direction);
    if (cosine < 0.0) return std::nullopt;

    // The caller has ruled out a width of 0. With an inner angle of 0.7 and a width of 0.1, a
    // direction 0.75 from the axis gives 0.5.
    double place = (Safe_Acos(cosine) - rainbow.angle) / rainbow.width;
    if (rainbow.jitter > 0.0) place += (2.0 * Random_Number() * random_number_scale - 1.0) * rainbow.jitter;
    return place >= 0.0 && place <= 1.0 - epsilon ? std::optional(place) : std::nullopt;
}

// Gives 0 up to the falloff angle and then rises smoothly: halfway through the falloff width it is
// 0.5, at its end 1.
double fading_at_ends(const Rainbow& rainbow, double angle) {
    if (rainbow.falloff_width <= 0.0 || angle <= rainbow.falloff_angle) return 0.0;
    const double q = (angle - rainbow.falloff_angle) / rainbow.falloff_width;
    return q * q * (3.0 - 2.0 * q);
}

// The colour as it is seen through one rainbow, with the factors for filter and transmit; nothing off the bow.
std::optional<Colour> seen_through(const Rainbow& rainbow, const Ray& ray, const Intersection& hit,
                                   const Colour& behind) {
    if (!rainbow.pigment || rainbow.distance == 0.0 || rainbow.width == 0.0) return std::nullopt;
    const double angle = angle_along_bow(rainbow, ray.direction);
    if (angle > rainbow.arc_angle) return std::nullopt;
    const std::optional<double> place = place_across_bow(rainbow, ray.direction);
    if (!place) return std::nullopt;

    const Colour bow = Compute_Pigment(*rainbow.pigment, {*place, 0.0, 0.0}, &hit).colour;
    // The share of the background that stays visible. It shrinks with depth, but not below the
    // bow's transmit, which the fading raises towards 1: a transmit of 0.2 and a fading of 0.5
    // give at least 0.6.
    const double clear = std::max(std::exp(-hit.depth / rainbow.distance),
                                  bow.transmit + (1.0 - bow.transmit) * fading_at_ends(rainbow, angle));
    const double tinted = bow.filter * (1.0 - clear);
    const Vector3 light =
        clear * Rgb(behind) * (Uniform_Vector(1.0 - tinted) + tinted * Rgb(bow)) + (1.0 - clear) * Rgb(bow);
    return Make_Colour(light, bow.filter * clear, bow.transmit * clear);
}

// Overlapping rainbows are averaged.
void apply_rainbows(const Ray& ray, const Intersection& hit, Colour& colour) {
    Vector3 sum;
    int count = 0;
    for (const Rainbow& rainbow : frame.rainbow_list) {
        // Every rainbow sees the same red, green and blue, since these are replaced only after the
        // loop; filter and transmit are multiplied along the way.
        const std::optional<Colour> seen = seen_through(rainbow, ray, hit, colour);
        if (!seen) continue;
        sum += Rgb(*seen);
        colour.filter *= seen->filter;
        colour.transmit *= seen->transmit;
        ++count;
    }
    if (count > 0) Set_Rgb(colour, sum / count);
}

// Ground fog has density 1 up to its offset and 1 / (1 + y^2) above, with y in units of its altitude.
double mean_ground_density(const Fog& fog, const Vector3& from, const Vector3& to) {
    const double unit = fog.altitude != 0.0 ? fog.altitude : 1.0;
    const double y1 = (Dot(from, fog.up) - fog.offset) / unit;
    const double y2 = (Dot(to, fog.up) - fog.offset) / unit;
    // Both ends lie in the full density, so everything between them does too.
    if (y1 <= 0.0 && y2 <= 0.0) return 1.0;

    // Without an altitude the fog ends sharply at its offset.
    const double thinning = fog.altitude != 0.0 ? 1.0 : 0.0;
    // A nearly level ray would divide by almost zero, so the density at its height serves as the
    // mean.
    if (std::abs(y1 - y2) <= epsilon) return thinning / (1.0 + y1 * y1);
    // Both branches are 0 at y = 0, so a ray may cross the offset. From -1 to 1 the mean is (0.785
    // + 1) / 2, about 0.89, or 0.5 without an altitude.
    const auto integral = [&](double y) { return y <= 0.0 ? y : thinning * std::atan(y); };
    return (integral(y2) - integral(y1)) / (y2 - y1);
}

double fog_transparency(const Fog& fog, const Ray& ray, double depth) {
    double length = depth;
    if (fog.turbulence) {
        const double turbulence = Turbulence(ray.at(0.5 * depth) * fog.turbulence->amount, fog.turbulence->octaves);
        // Turbulence is sampled once, halfway along the ray, and shortens the length that counts
        // as fog.
        length *= 1.0 - std::exp(-depth / fog.distance) * std::min(turbulence * fog.turbulence_depth, 1.0);
    }
    if (fog.type == FogType::Ground) length *= mean_ground_density(fog, ray.origin, ray.at(depth));
    // The fog's transmit is a lower bound: at 0.3, that share passes however far the hit is.
    return std::max<double>(std::exp(-length / fog.distance), fog.colour.transmit);
}

// What the fogs let through is multiplied and their glows are added, so their order in the list
// does not matter.
void Apply_Fogs(const Ray& ray, double depth, Colour& colour) {
    Vector3 passed = Uniform_Vector(1.0);
    Vector3 glow;
    for (const Fog& fog : frame.fog_list) {
        // The distance is a divisor below, so a fog with almost none is left out.
        if (std::abs(fog.distance) <= epsilon) continue;
        const double transparency = fog_transparency(fog, ray, depth);
        passed *= transparency * (Rgb(fog.colour) * fog.colour.filter + Uniform_Vector(1.0 - fog.colour.filter));
        if (!ray.is_shadow_ray) glow += Rgb(fog.colour) * (1.0 - transparency);
    }
    Pass_Through_Haze(colour, passed, glow);
}

}  // namespace

void Apply_Atmosphere(const Ray& ray, const Intersection& hit, Colour& colour) {
    if (!ray.is_shadow_ray) apply_rainbows(ray, hit, colour);
    if (const MediaList* media = &frame.atmospheric_media; !media->empty()) {
        Compute_Media(MediaMix({&media, 1}), ray, hit, colour, ray.is_shadow_ray);
    }
    if (!frame.fog_list.empty()) Apply_Fogs(ray, hit.depth, colour);
}

}  // namespace corvel
