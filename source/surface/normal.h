// Normal perturbation makes a smooth surface shade as if it were bumped, dented, rippled or tiled.
#pragma once

#include "surface/pattern.h"

namespace corvel {

struct TNormal : TPattern {
    static constexpr float default_accuracy = 0.02f;

    float amount = 0.5f;
    float accuracy = default_accuracy;  // the distance at which the pattern's gradient is sampled
};

// Makes a parsed normal ready to be evaluated.
void Post_Tnormal(TNormal& tnormal);

// The perturbed normal. It is also recorded in the hit, if there is one, for `slope` patterns to read.
Vector3 Perturb_Normal(const Vector3& normal, const TNormal& tnormal, const Vector3& point, Intersection* hit);

}  // namespace corvel
