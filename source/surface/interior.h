// An interior describes the inside of a solid: how it bends and fades light, and the media it holds. Like textures,
// interiors are shared and copied on write.
#pragma once

#include "base/memory.h"
#include "math/colour.h"
#include "math/transform.h"
#include "surface/media.h"

namespace corvel {

struct Interior {
    bool hollow = false;
    int dispersion_samples = 7;
    float ior = 0.0f;  // 0 until given; the object then takes the atmosphere's
    float dispersion = 1.0f;
    float caustics = 0.0f;
    float refraction = 1.0f;
    float fade_distance = 0.0f;
    float fade_power = 0.0f;
    Colour fade_colour{};
    MediaList media;
};

Shared<Interior> Create_Interior();

// The interior as a record that no one else holds; a null one is created. A ray tells the solids it is in by the
// addresses of their interiors, so separate objects must each pass through here before they are traced.
Interior& Writable(Shared<Interior>& interior);

// Accepts a null interior, and leaves its other holders unaffected.
void Transform_Interior(Shared<Interior>& interior, const Transform& transform);

}  // namespace corvel
