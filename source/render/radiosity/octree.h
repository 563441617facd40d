// The radiosity samples of a frame, filed by place in a sparse octree that has no fixed root and no fixed depth.
//
// A cell's influence is the cell grown by half its edge on every side. A sample lies in the smallest cell whose
// influence holds the whole sphere in which it may be reused, so a search enters only cells that influence its point.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "base/memory.h"
#include "math/colour.h"
#include "math/vector.h"

namespace corvel {

// The indirect light that falls on one point of a surface.
struct RadiositySample {
    Vector3 point;
    Vector3 normal;
    std::array<Colour, 3> gradient{};  // the change of the illuminance along x, y and z
    Colour illuminance;
    float harmonic_mean_distance = 0.0F;  // of the surroundings
    float nearest_distance = 0.0F;
    Vector3 nearest_direction;
    std::int16_t depth = 1;  // the Radiosity_Depth at which it was gathered, and at which alone it is reused
};

// Cells are counted from a corner that lies this far out on each negative axis.
constexpr double octree_offset = 1e7;

struct OctreeId {
    std::array<std::int32_t, 3> place{};  // in edges; never negative
    std::int32_t size = 0;                // the edge's exponent, biased as in a float

    double edge() const { return std::bit_cast<float>(size << 23); }
    double corner(int axis) const { return edge() * place[axis] - octree_offset; }
    friend bool operator==(const OctreeId&, const OctreeId&) = default;
};

// Most searches are for the few samples of the later bounces, so each depth is kept apart from the others.
struct OctreeNode {
    OctreeId id;
    std::uint32_t depths_within = 0;            // one bit for each depth with a sample in this cell or below it
    Array<Array<RadiositySample>> samples;      // by depth from 1, then oldest first
    std::array<Owned<OctreeNode>, 8> children;  // at 4x + 2y + z, each 0 for the lower half and 1 for the upper
};

// Null while there are no samples.
using Octree = Owned<OctreeNode>;

// The smallest cell that influences the whole sphere, which may be of any size but must not be NaN.
OctreeId Octree_Id_For_Sphere(const Vector3& centre, double radius);

// A sample of a depth that no ray can have is dropped.
void Insert_Radiosity_Block(Octree& root, const RadiositySample& sample, const OctreeId& id);

// One bit for each child, present or not, whose influence holds the point.
inline unsigned Children_Influencing(const OctreeId& id, const Vector3& point) {
    constexpr std::array lower_children{0x0FU, 0x33U, 0x55U};
    const double quarter = 0.25 * id.edge();
    unsigned children = 0xFFU;
    for (const Axis axis : all_axes) {
        const double corner = id.corner(axis);
        const double p = point[axis];
        const bool in_lower = p >= corner - quarter && p < corner + 3.0 * quarter;
        const bool in_upper = p >= corner + quarter && p < corner + 5.0 * quarter;
        children &= (in_lower ? lower_children[axis] : 0U) | (in_upper ? ~lower_children[axis] : 0U);
    }
    return children;
}

// Calls `visit(sample)` for the samples of one depth that may be reused at the point, and for some more.
template <typename Visitor>
void Traverse_Octree_Near(const OctreeNode& node, const Vector3& point, int depth, const Visitor& visit) {
    const auto level = static_cast<std::size_t>(depth - 1);
    for (unsigned near = Children_Influencing(node.id, point); near != 0; near &= near - 1) {
        const OctreeNode* child = node.children[std::countr_zero(near)].get();
        if (child && (child->depths_within >> level & 1U)) Traverse_Octree_Near(*child, point, depth, visit);
    }
    if (level < node.samples.size()) std::for_each(node.samples[level].rbegin(), node.samples[level].rend(), visit);
}

// Calls `visit(sample)` for every sample.
template <typename Visitor>
void Walk_Octree(const Octree& node, const Visitor& visit) {
    if (!node) return;
    for (const Octree& child : node->children) Walk_Octree(child, visit);
    for (const Array<RadiositySample>& samples : node->samples) std::for_each(samples.rbegin(), samples.rend(), visit);
}

}  // namespace corvel
