// The parametric surface: the image of a rectangle of (u, v) under three user functions. The rectangle is halved again
// and again, and a piece is given up once the bound on the functions' gradient shows that the ray cannot meet it.
#pragma once

#include <array>

#include "function/function.h"
#include "geometry/object.h"
#include "geometry/shapes/container.h"
#include "math/value_range.h"

namespace corvel {

struct ParametricSettings {
    std::array<FunctionID, 3> functions;  // x, y and z of u and v
    UVVector low;
    UVVector high;
    double accuracy = 0.001;  // the smallest piece, and the step of the normal's differences
    double max_gradient = 1.0;
    Container container;
};

// For each axis, the function's range over the pieces of the first halvings, or nothing. The whole rectangle is piece
// 1, and piece n has the halves 2n and 2n + 1.
using PrecomputedBounds = std::array<Array<ValueRange>, 3>;

struct Parametric : SceneObject {
    ParametricSettings settings;
    Shared<const PrecomputedBounds> precomputed;  // null without `precompute`
};

extern const ObjectMethods ParametricMethods;

Owned<Parametric> Create_Parametric(const ParametricSettings& settings);

// A depth outside 1 to 20 is a fatal error.
void Precompute_Parametric(Parametric& shape, const std::array<bool, 3>& axes, int depth);

}  // namespace corvel
