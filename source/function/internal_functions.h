// The routines built into the engine that a user function can have as its body: the numbered internal functions, and
// the special ones that deliver the values of a pigment, a transform or a spline.
#pragma once

#include <span>
#include <variant>

#include "base/memory.h"
#include "function/noise_fields.h"
#include "function/spline.h"
#include "function/surface_calls.h"
#include "math/transform.h"

namespace corvel {

// What a routine keeps with the function whose body it is.
using PrivateData = std::variant<std::monostate, Shared<const Pigment>, Transform, Spline, fields::OctaveWeights>;

// The frame holds room for the results of a vector function, followed by the arguments.
using Routine = double (*)(double* frame, PrivateData& data);

struct InternalFunction {
    Routine routine;
    int parameter_count;
};

// Scenes refer to these by their position.
std::span<const InternalFunction> Internal_Functions();
constexpr int pattern_function = 77;

std::span<const InternalFunction> Special_Functions();
constexpr int pigment_function = 0;
constexpr int transform_function = 1;
constexpr int spline_function = 2;

}  // namespace corvel
