// Light passing into and out of solids: Snell's law, total internal reflection, dispersion and fading.
#pragma once

#include <cmath>

#include "geometry/ray.h"
#include "math/colour.h"
#include "math/numeric.h"
#include "render/reflection.h"

namespace corvel {

// White light is split into a spectrum once, at the first dispersive surface on its path. Each further surface bends
// the ray for the element of the spectrum that it stands for.
struct Dispersion {
    int element = 0;          // from 1 at the red end; 0 for white light
    int count = 0;            // of elements in the spectrum
    bool suppressed = false;  // for passes that are too coarse to show it
};

inline Dispersion dispersion;

// The step from the medium a ray is in to the one beyond a surface.
struct Boundary {
    Ray onward;  // from the surface, inside the new medium, not yet bent
    double ior_ratio = 1.0;
    double dispersion_ratio = 1.0;

    bool is_dispersive() const { return std::abs(dispersion_ratio - 1.0) >= epsilon; }
    bool bends_light() const { return std::abs(ior_ratio - 1.0) >= epsilon || is_dispersive(); }
    bool splits_light() const { return is_dispersive() && dispersion.element == 0 && !dispersion.suppressed; }

    // For the element of the spectrum being traced.
    double current_ior_ratio() const;
};

// Enters the interior or, if the ray is inside it, leaves it. For white light it also settles the spectrum's count.
Boundary Cross_Boundary(const SurfaceCrossing& crossing, const Interior& interior);

// Traces the bent ray, or the mirror ray when there is none; true for that total internal reflection. The colour is
// as for Trace_Reflected_Ray.
bool Compute_Refraction(const SurfaceCrossing& crossing, Boundary& boundary, Colour& colour);

// The weights of red, green and blue in one element of a spectrum.
Vector3 Dispersion_Colour(int element, int count);

struct RefractedLight {
    Colour colour;
    bool totally_reflected = false;
};

// What is seen through the surface of an interior.
RefractedLight Trace_Refracted_Light(const SurfaceCrossing& crossing, const Interior& interior);

// The share of each channel that is left after a distance within an interior that has a fade distance.
Vector3 Interior_Fade(const Interior& interior, double distance);

}  // namespace corvel
