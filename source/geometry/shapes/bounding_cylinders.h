// Bounds for shapes made of many segments around the y axis. Each segment lies in a ring; a ray is intersected once
// with the distinct cylinders and planes of all the rings, and only the segments whose ring it meets need solving.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

#include "base/memory.h"
#include "geometry/object.h"
#include "math/numeric.h"
#include "math/vector.h"

namespace corvel {

// A thick cylinder around the y axis.
struct Ring {
    double inner_radius = 0.0;
    double outer_radius = 0.0;
    double lower_height = 0.0;
    double upper_height = 0.0;
};

constexpr Extent Extent_Of(const Ring& ring) {
    return {{-ring.outer_radius, ring.lower_height, -ring.outer_radius},
            {ring.outer_radius, ring.upper_height, ring.outer_radius}};
}

// Where a ray meets one of the cylinders or planes.
struct BoundingCylinderHit {
    double distance = 0.0;
    double position = 0.0;  // the height on a cylinder, the squared radius on a plane
};

// One segment's ring, as indices of its surfaces.
struct BoundingCylinderEntry {
    std::size_t inner = 0;
    std::size_t outer = 0;
    std::size_t lower = 0;
    std::size_t upper = 0;
};

struct RingInterval {
    std::size_t segment = 0;
    double entry_distance = 0.0;  // 0 when the ray starts inside
};

// Holds the results for the last ray as well, so it serves one ray at a time.
struct BoundingCylinders {
    struct Wall {
        double radius_squared = 0.0;
        bool is_hit = false;
        std::array<BoundingCylinderHit, 2> hits{};
    };

    struct Cap {
        double height = 0.0;
        BoundingCylinderHit hit{};
    };

    Ring extent;  // around all the rings
    Array<Wall> walls;
    Array<Cap> caps;
    Array<BoundingCylinderEntry> entries;
    Array<RingInterval> intervals;
};

BoundingCylinders Create_Bounding_Cylinders(std::span<const Ring> rings);

// The segments the ray may meet, nearest entry first. Valid until the next call.
std::span<const RingInterval> Intersect_Bounding_Cylinders(BoundingCylinders& bounds, const Vector3& origin,
                                                           const Vector3& direction);

// The nearest hit so far on a walk through the intervals.
class NearestDistance {
public:
    explicit NearestDistance(const SceneObject& shape) : wants_every_hit_(shape.type.has(ObjectType::CsgMember)) {}

    void note(double distance) { nearest_ = std::min(nearest_, distance); }
    bool found() const { return nearest_ < huge_value; }

    // Whether the walk can end before a ring entered at this distance. A CSG may reject the near hits, so not there.
    bool hides(double entry_distance) const { return !wants_every_hit_ && entry_distance > nearest_; }

private:
    bool wants_every_hit_;
    double nearest_ = huge_value;
};

}  // namespace corvel
