// The Julia fractal as a solid. A ray is stepped through the bounding sphere until it changes sides, and the crossing
// is then found by bisection.
#pragma once

#include "geometry/fractal/julia_set.h"
#include "geometry/object.h"

namespace corvel {

struct JuliaFractal : SceneObject {
    JuliaSet set;
    const JuliaRoutines* routines = nullptr;
    bool inverted = false;         // in place of ObjectFlag::Inverse, which would also turn the normals
    mutable Array<Vector4> orbit;  // of the point that was tested last
};

extern const ObjectMethods JuliaFractalMethods;

// The fractal can take its modifiers at once, but is complete only after Setup_Julia_Fractal.
Owned<JuliaFractal> Create_Julia_Fractal(const JuliaSet& set);
void Setup_Julia_Fractal(JuliaFractal& fractal);

}  // namespace corvel
