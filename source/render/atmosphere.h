// What happens to light between two points apart from the objects on its way: rainbows, atmospheric media and fog.
#pragma once

#include "geometry/object.h"
#include "math/colour.h"
#include "scene/frame.h"

namespace corvel {

inline bool Has_Atmosphere() {
    return !frame.fog_list.empty() || !frame.atmospheric_media.empty() || !frame.rainbow_list.empty();
}

// Turns the colour at the hit into the colour at the ray's origin. A shadow ray is only dimmed.
void Apply_Atmosphere(const Ray& ray, const Intersection& hit, Colour& colour);

}  // namespace corvel
