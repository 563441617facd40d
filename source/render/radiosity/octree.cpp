/*
 * Picks the cell for a radiosity sample and files the sample there, making only the cells on the
 * way. Ids are plain integers, so a cell's parent, ancestors and slot follow from its id without a
 * look at the tree. An insertion first raises the root until it covers the wanted cell, then walks
 * down, halving the edge at each step.
 */
#include "render/radiosity/octree.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace corvel {

namespace {

// Boxes are cut off here, which keeps every edge within a float and so bounds the depth of the tree.
constexpr double farthest_reach = 1e30;

// The most edges between a cell and the corner from which cells are counted.
constexpr double largest_place = 1e9;

constexpr int exponent_bias = 127;
// The mask `depths_within` has one bit for each depth, so 32 is the last that can be filed.
constexpr int deepest_sample = std::numeric_limits<decltype(OctreeNode::depths_within)>::digits;

// `size` must not be below the id's own. All sizes count from one corner, so doubling the edge
// halves a place: 13 becomes 6, then 3. A shift of 32 would be undefined; 31 already leaves 0.
OctreeId ancestor(const OctreeId& id, int size) {
    const int halvings = std::min(size - id.size, std::numeric_limits<std::int32_t>::digits);
    return {{id.place[X] >> halvings, id.place[Y] >> halvings, id.place[Z] >> halvings}, size};
}

OctreeId Octree_Parent_Id(const OctreeId& id) {
    return ancestor(id, id.size + 1);
}

int child_index(const OctreeId& id) {
    return 4 * (id.place[X] & 1) + 2 * (id.place[Y] & 1) + (id.place[Z] & 1);
}

bool Point_In_Node_Influence(const Vector3& point, const OctreeId& id) {
    return std::ranges::all_of(all_axes, [&](Axis axis) {
        return point[axis] >= id.corner(axis) - 0.5 * id.edge() && point[axis] < id.corner(axis) + 1.5 * id.edge();
    });
}

double largest_component(const Vector3& v) {
    return std::max({v.x, v.y, v.z});
}

// The cell of about the box's size that holds its lower corner. Beyond the corner of the count, the nearest cell stands
// in: its ancestors reach any point in the end.
OctreeId first_candidate(const Vector3& lower, const Vector3& upper) {
    const float extent =
        std::max(static_cast<float>(largest_component(upper - lower)), std::numeric_limits<float>::min());
    // The edge is the largest power of two not above the extent, because an influence is two edges
    // wide: an extent of 3 gives an edge of 2 and an influence of 4.
    OctreeId id{.size = std::ilogb(extent) + exponent_bias};
    const double reach = largest_component(Abs(lower)) + octree_offset;
    while (reach / id.edge() > largest_place) ++id.size;

    for (const Axis axis : all_axes) {
        id.place[axis] = static_cast<std::int32_t>(std::max(lower[axis] + octree_offset, 0.0) / id.edge());
    }
    return id;
}

OctreeId Octree_Id_For_Box(const Vector3& lower, const Vector3& upper) {
    for (OctreeId base = first_candidate(lower, upper);; base = Octree_Parent_Id(base)) {
        // The base cell and its upper neighbours are tried before the edge doubles. Along one
        // axis, counted from the corner with an edge of 2, a box from 1.5 to 4.5 starts in cell 0,
        // whose influence ends at 3, but fits cell 1, which influences 1 to 5.
        for (int step = 0; step < 8; ++step) {
            const OctreeId id{{base.place[X] + step / 4, base.place[Y] + step / 2 % 2, base.place[Z] + step % 2},
                              base.size};
            if (Point_In_Node_Influence(lower, id) && Point_In_Node_Influence(upper, id)) return id;
        }
    }
}

Octree make_node(const OctreeId& id) {
    Octree node = Make_Owned<OctreeNode>("octree node");
    node->id = id;
    return node;
}

void grow_upwards(Octree& root) {
    Octree parent = make_node(Octree_Parent_Id(root->id));
    parent->depths_within = root->depths_within;
    // The slot must be worked out before the move, which leaves `root` null.
    const int index = child_index(root->id);
    parent->children[index] = std::move(root);
    root = std::move(parent);
}

}  // namespace

OctreeId Octree_Id_For_Sphere(const Vector3& centre, double radius) {
    const Vector3 limit = Uniform_Vector(farthest_reach);
    const auto within_reach = [&](const Vector3& corner) { return Min(Max(corner, -limit), limit); };
    return Octree_Id_For_Box(within_reach(centre - Uniform_Vector(radius)),
                             within_reach(centre + Uniform_Vector(radius)));
}

void Insert_Radiosity_Block(Octree& root, const RadiositySample& sample, const OctreeId& id) {
    if (sample.depth < 1 || sample.depth > deepest_sample) return;
    if (!root) root = make_node(id);
    while (root->id.size < id.size || root->id != ancestor(id, root->id.size)) grow_upwards(root);

    const auto level = static_cast<std::size_t>(sample.depth - 1);
    OctreeNode* node = root.get();
    // Every cell on the path gets the bit, since a search skips a child that lacks it, along with
    // all that lies below.
    node->depths_within |= 1U << level;
    while (node->id.size > id.size) {
        const OctreeId next = ancestor(id, node->id.size - 1);
        Octree& child = node->children[child_index(next)];
        if (!child) child = make_node(next);
        node = child.get();
        node->depths_within |= 1U << level;
    }
    if (node->samples.size() <= level) node->samples.resize(level + 1);
    node->samples[level].push_back(sample);
}

}  // namespace corvel
