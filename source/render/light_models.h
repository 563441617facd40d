// How a surface answers to light from one direction: diffuse reflection, two kinds of highlight and iridescence.
#pragma once

#include <algorithm>
#include <cmath>

#include "math/numeric.h"
#include "math/vector.h"
#include "surface/finish.h"

namespace corvel {

// One layer of a texture, as a ray sees it at a hit.
struct LitSurface {
    const Finish& finish;
    Vector3 point;
    Vector3 view;    // the ray's direction
    Vector3 normal;  // perturbed
    Vector3 colour;
    double opacity;

    bool responds_to_light() const { return finish.diffuse != 0.0F || finish.specular != 0.0F || finish.phong != 0.0F; }
};

// The light sent back along the ray, out of `light` that arrives from the unit direction `to_light`.
Vector3 Reflect_Light(const LitSurface& surface, const Vector3& to_light, const Vector3& light, bool with_highlights);

// A metal colours what it reflects, except at grazing angles. The factor for each channel.
Vector3 Metallic_Tint(double metallic, const Vector3& colour, double cosine);

inline bool Is_Black(const Vector3& colour) {
    return std::abs(colour.x) < epsilon && std::abs(colour.y) < epsilon && std::abs(colour.z) < epsilon;
}

inline double Largest_Channel(const Vector3& colour) {
    return std::max({colour.x, colour.y, colour.z});
}

constexpr double Luminance(const Vector3& colour) {
    return 0.297 * colour.x + 0.589 * colour.y + 0.114 * colour.z;
}

constexpr Vector3 Mirrored(const Vector3& direction, const Vector3& normal) {
    return direction - 2.0 * Dot(direction, normal) * normal;
}

}  // namespace corvel
