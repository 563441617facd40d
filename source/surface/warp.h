// Warps bend the space in which a pattern is evaluated. A pattern's own transformations are warps too.
#pragma once

#include <variant>

#include "math/transform.h"
#include "math/vector.h"
#include "surface/noise.h"

namespace corvel {

struct TPattern;

struct TurbulenceWarp {
    Vector3 amount{};
    Octaves octaves;
};

// The turbulence written as a bare modifier, outside `warp {}`. It is always last in its pattern's list, where
// marble, wood, agate and the spirals find it and put it to their own use.
struct ClassicTurbulence : TurbulenceWarp {};

struct RepeatWarp {
    int axis = 0;
    float width = 1.0f;
    Vector3 flip{1.0, 1.0, 1.0};  // -1 on the axes that every other copy mirrors
    Vector3 offset{};             // the shift from one copy to the next
};

struct BlackHoleWarp {
    static constexpr double least_repeat = 0.001;

    Vector3 centre{};
    Vector3 repeat{};  // size of the block that holds one hole; 0 on axes without repetition
    Vector3 jitter{};  // how far a repeated hole may stray
    double strength = 1.0;
    double radius = 1.0;
    double falloff = 2.0;
    int type = 0;  // only type 0 has any effect
    bool inverse = false;
    bool repeats = false;
};

struct TransformWarp {
    Transform transform;
};

// What the warps that wrap a flat pattern round a shape have in common.
struct WrappingWarp {
    Vector3 orientation{0.0, 0.0, 1.0};
    double distance_exponent = 0.0;
};

struct CylindricalWarp : WrappingWarp {};
struct SphericalWarp : WrappingWarp {};

struct ToroidalWarp : WrappingWarp {
    double major_radius = 1.0;
};

struct PlanarWarp {
    Vector3 orientation{0.0, 0.0, 1.0};
    double offset = 0.0;
};

using Warp = std::variant<ClassicTurbulence, TurbulenceWarp, RepeatWarp, BlackHoleWarp, TransformWarp, CylindricalWarp,
                          SphericalWarp, ToroidalWarp, PlanarWarp>;

// Carries a point into the pattern's space.
Vector3 Warp_Point(const Vector3& point, const TPattern& pattern);

// Carry a normal into the pattern's space and back, through its transformations alone. The result has unit length
// unless the pattern is marked `NO_BUMP_SCALE`.
Vector3 Warp_Normal(const Vector3& normal, const TPattern& pattern);
Vector3 Unwarp_Normal(const Vector3& normal, const TPattern& pattern);

}  // namespace corvel
