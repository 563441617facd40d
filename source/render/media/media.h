// Integrates participating media along a ray: the light they take out of it, and what they emit and scatter into it.
#pragma once

#include "geometry/object.h"
#include "math/colour.h"
#include "options/render_options.h"
#include "render/media/media_mix.h"

namespace corvel {

// Turns the colour at the hit into the colour at the ray's origin. A light ray is only dimmed.
void Compute_Media(const MediaMix& media, const Ray& ray, const Intersection& hit, Colour& colour, bool light_ray);

// Dims a photon on its way to the hit, and leaves media photons along that way.
void Compute_Media_For_Photons(const MediaMix& media, const Ray& ray, const Intersection& hit, Colour& photon);

// Compute_Media for the media of the objects that the ray is inside.
inline void Apply_Interior_Media(const Ray& ray, const Intersection& hit, Colour& colour, bool light_ray) {
    if (ray.interiors.empty() || !options.quality_flags.media) return;
    if (const InteriorMedia media(ray); !media.empty()) Compute_Media(media.mix(), ray, hit, colour, light_ray);
}

// Lets the share `passed` of a colour through and adds the light of whatever it passed.
inline void Pass_Through_Haze(Colour& colour, const Vector3& passed, const Vector3& glow) {
    colour = Make_Colour(Rgb(colour) * passed + glow, colour.filter, colour.transmit * Grey(Make_Colour(passed)));
}

// The share of light that gets through an optical depth.
inline Vector3 Transmittance(const Vector3& optical_depth) {
    return {std::exp(-optical_depth.x), std::exp(-optical_depth.y), std::exp(-optical_depth.z)};
}

void Free_Media_Lists();

}  // namespace corvel
