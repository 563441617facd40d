/*
 * Reduces the rings of a segmented shape to one shared list of walls and caps, then finds which
 * rings a ray enters, and where. Creation gives each ring four indices into those lists, so a
 * surface that several rings share is solved once per ray. Intersection first writes the ray's
 * crossings into the walls and caps, then reads them back ring by ring, so that order must stay.
 * The crossings and the interval list live in the bounds object and are overwritten by later
 * calls.
 */
#include "geometry/shapes/bounding_cylinders.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace corvel {
namespace {

// The distances at which a ray crosses one ring's surface, ascending.
class RingHits {
public:
    // Inserts the hit in sorted place if its position lies within the limits; a NaN position fails
    // the test and is dropped. A ring offers at most one hit for each of two caps and two for each
    // of two walls, which is what the six places hold.
    void add_if_within(const BoundingCylinderHit& hit, double min, double max) {
        if (!(hit.position >= min && hit.position <= max)) return;
        std::size_t place = count_++;
        for (; place > 0 && distances_[place - 1] > hit.distance; --place) distances_[place] = distances_[place - 1];
        distances_[place] = hit.distance;
    }

    std::optional<double> entry_distance() const {
        if (count_ == 0) return std::nullopt;
        // A ray that grazes an edge does not alternate between entering and leaving, so its segment is always tried.
        if (count_ != 2 && count_ != 4) return distances_[0];
        // With two or four sorted crossings, even indices enter the ring and odd ones leave it.
        // Distances 2 and 5 give 2, while -1 and 3 give 0, because the first crossing ahead is an
        // exit and the ray starts inside.
        for (std::size_t i = 0; i < count_; ++i) {
            if (distances_[i] > epsilon) return i % 2 == 0 ? distances_[i] : 0.0;
        }
        return std::nullopt;
    }

private:
    std::array<double, 6> distances_;
    std::size_t count_ = 0;
};

// The index of the surface with this size, which is added if it is the first of its size.
template <typename Surface>
std::size_t surface_index(Array<Surface>& surfaces, HashMap<double, std::size_t>& known, double size) {
    // The size before the push is the index the new surface will get. Sizes are matched exactly,
    // so nearly equal ones stay separate surfaces.
    const auto [place, is_new] = known.try_emplace(size, surfaces.size());
    if (is_new) surfaces.push_back({size});
    return place->second;
}

// A cheap test that rules out most of the rays that pass the whole shape by.
bool plainly_misses(const Ring& extent, const Vector3& p, const Vector3& d) {
    if ((d.y >= 0.0 && p.y > extent.upper_height) || (d.y <= 0.0 && p.y < extent.lower_height)) return true;
    if ((d.x >= 0.0 && p.x > extent.outer_radius) || (d.x <= 0.0 && p.x < -extent.outer_radius)) return true;
    // The left side is the line's distance from the axis times the horizontal length of d. Leaving
    // it multiplied out avoids a division by zero for a vertical ray, which this line never
    // rejects.
    return std::abs(p.x * d.z - p.z * d.x) > extent.outer_radius * std::sqrt(d.x * d.x + d.z * d.z);
}

void intersect_surfaces(BoundingCylinders& bounds, const Vector3& p, const Vector3& d, bool meets_caps) {
    // The squared distance from the axis at depth k is a k^2 + 2 b k + c. With p.x = -3, d.x = 1
    // and the rest 0, these are 1, -3 and 9, so a wall of squared radius 1 is entered at 2 and
    // left at 4.
    const double a = d.x * d.x + d.z * d.z;
    const double b = p.x * d.x + p.z * d.z;
    const double c = p.x * p.x + p.z * p.z;

    if (meets_caps) {
        for (BoundingCylinders::Cap& cap : bounds.caps) {
            const double k = (cap.height - p.y) / d.y;
            // Rounding must not push a ray through the axis out of a ring that has no hole.
            cap.hit = {k, std::max(k * (k * a + 2.0 * b) + c, 0.0)};
        }
    }
    for (BoundingCylinders::Wall& wall : bounds.walls) {
        const double discriminant = b * b - (c - wall.radius_squared) * a;
        // For a vertical ray a and b are both 0, so the discriminant is 0 and the divisions by a
        // are never reached.
        wall.is_hit = wall.radius_squared > epsilon && discriminant > 0.0;
        if (!wall.is_hit) continue;
        const double root = std::sqrt(discriminant);
        const double entry = (-root - b) / a;
        const double exit = (root - b) / a;
        wall.hits = {{{entry, p.y + entry * d.y}, {exit, p.y + exit * d.y}}};
    }
}

// Caps are checked against squared radii and walls against heights. Without meets_caps the cap
// hits are left over from an earlier ray, so the flag must be the one given to intersect_surfaces.
std::optional<double> ring_entry(const BoundingCylinders& bounds, const BoundingCylinderEntry& ring, bool meets_caps) {
    const BoundingCylinders::Wall& inner = bounds.walls[ring.inner];
    const BoundingCylinders::Wall& outer = bounds.walls[ring.outer];
    const BoundingCylinders::Cap& lower = bounds.caps[ring.lower];
    const BoundingCylinders::Cap& upper = bounds.caps[ring.upper];

    RingHits hits;
    if (meets_caps) {
        hits.add_if_within(upper.hit, inner.radius_squared, outer.radius_squared);
        hits.add_if_within(lower.hit, inner.radius_squared, outer.radius_squared);
    }
    for (const BoundingCylinders::Wall* wall : {&inner, &outer}) {
        if (!wall->is_hit) continue;
        for (const BoundingCylinderHit& hit : wall->hits) hits.add_if_within(hit, lower.height, upper.height);
    }
    return hits.entry_distance();
}

}  // namespace

BoundingCylinders Create_Bounding_Cylinders(std::span<const Ring> rings) {
    BoundingCylinders bounds;
    HashMap<double, std::size_t> known_walls;
    HashMap<double, std::size_t> known_caps;
    // Starting from a real ring keeps the zeros of a default Ring from stretching the extent.
    if (!rings.empty()) bounds.extent = rings.front();
    for (const Ring& ring : rings) {
        bounds.entries.push_back({surface_index(bounds.walls, known_walls, ring.inner_radius * ring.inner_radius),
                                  surface_index(bounds.walls, known_walls, ring.outer_radius * ring.outer_radius),
                                  surface_index(bounds.caps, known_caps, ring.lower_height),
                                  surface_index(bounds.caps, known_caps, ring.upper_height)});
        bounds.extent = {std::min(bounds.extent.inner_radius, ring.inner_radius),
                         std::max(bounds.extent.outer_radius, ring.outer_radius),
                         std::min(bounds.extent.lower_height, ring.lower_height),
                         std::max(bounds.extent.upper_height, ring.upper_height)};
    }
    bounds.intervals.reserve(rings.size());
    return bounds;
}

std::span<const RingInterval> Intersect_Bounding_Cylinders(BoundingCylinders& bounds, const Vector3& origin,
                                                           const Vector3& direction) {
    if (plainly_misses(bounds.extent, origin, direction)) return {};

    const bool meets_caps = std::abs(direction.y) > epsilon;
    intersect_surfaces(bounds, origin, direction, meets_caps);

    Array<RingInterval>& intervals = bounds.intervals;
    intervals.clear();
    for (std::size_t segment = 0; segment < bounds.entries.size(); ++segment) {
        if (const std::optional<double> entry = ring_entry(bounds, bounds.entries[segment], meets_caps)) {
            // Inserting at the lower bound keeps the list ascending, which lets a walk stop at the
            // first ring entered beyond its nearest hit.
            intervals.insert(std::ranges::lower_bound(intervals, *entry, {}, &RingInterval::entry_distance),
                             {segment, *entry});
        }
    }
    return intervals;
}

}  // namespace corvel
