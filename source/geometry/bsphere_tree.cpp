/*
 * Builds a tree of bounding spheres from the bottom up in a single array. The items become leaves
 * at its front; each pass then sorts and cuts the newest level into groups and appends one parent
 * for each. A parent names its children by first index and count, so a group must lie in its final
 * order before its parent is added. The passes end when one leaves a single node, the root, which
 * is therefore last.
 */
#include "geometry/bsphere_tree.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/cooperate.h"
#include "math/numeric.h"

namespace corvel {
namespace {

constexpr int largest_unsplit_group = 4;

struct NodeRange {
    int first;
    int count;
};

// The smallest sphere that holds both.
BoundingSphere merge_spheres(const BoundingSphere& a, const BoundingSphere& b) {
    const double distance = Length(a.centre - b.centre);
    const double radius_a = std::sqrt(a.radius2);
    const double radius_b = std::sqrt(b.radius2);
    if (distance + radius_a <= radius_b) return b;
    // Equal centres end here at the latest, so the division below never sees a distance of zero.
    if (!(radius_a < distance + radius_b)) return a;

    // With radii 3 and 1 at distance 4 the share is 0.75: the centre lies 1 from a towards b, and
    // the radius is 4.
    const double share_of_a = ((radius_a - radius_b) / distance + 1.0) / 2.0;
    return {a.centre * share_of_a + b.centre * (1.0 - share_of_a), Square((distance + radius_a + radius_b) / 2.0)};
}

void sort_along_widest_axis(std::span<BSphereTreeNode> group) {
    const auto coordinate = [](int axis) {
        return [axis](const BSphereTreeNode& node) { return node.sphere.centre[axis]; };
    };
    int widest_axis = 0;
    double widest_extent = 0.0;
    for (int axis = 0; axis < 3; ++axis) {
        const auto [lowest, highest] = std::ranges::minmax_element(group, {}, coordinate(axis));
        const double extent = highest->sphere.centre[axis] - lowest->sphere.centre[axis];
        if (extent > widest_extent) {
            widest_axis = axis;
            widest_extent = extent;
        }
    }
    std::ranges::stable_sort(group, {}, coordinate(widest_axis));
}

// The size of the first part, when some split is cheaper than none. A part costs its size times its squared radius.
std::optional<int> cheapest_split(std::span<const BSphereTreeNode> group) {
    const int size = static_cast<int>(group.size());
    if (size <= largest_unsplit_group) return std::nullopt;

    Array<double> tail_radius2(size);
    BoundingSphere tail = group.back().sphere;
    for (int i = size - 1; i >= 0; --i) {
        tail = merge_spheres(tail, group[i].sphere);
        tail_radius2[i] = tail.radius2;
    }

    std::optional<int> best_split;
    // The tail now encloses the whole group. Eight items with a squared radius of 100 cost 500
    // unsplit, so two halves of 60 each, at 480, are worth a split.
    double best_cost = (size - 3) * tail.radius2;
    BoundingSphere head = group.front().sphere;
    for (int split = 1; split < size; ++split) {
        head = merge_spheres(head, group[split - 1].sphere);
        const double cost = split * head.radius2 + (size - split) * tail_radius2[split];
        if (cost < best_cost) {
            best_cost = cost;
            best_split = split;
        }
    }
    return best_split;
}

BoundingSphere sphere_around(std::span<const BSphereTreeNode> group) {
    BoundingSphere sphere = group.front().sphere;
    for (const BSphereTreeNode& node : group.subspan(1)) sphere = merge_spheres(sphere, node.sphere);
    return sphere;
}

// Divides one level into groups and appends a parent for each.
void split_bsphere_range(Array<BSphereTreeNode>& nodes, NodeRange level) {
    Array<NodeRange> pending{level};
    while (!pending.empty()) {
        Engine_Cooperate(1);
        const NodeRange range = pending.back();
        pending.pop_back();
        // Taken afresh each turn, since appending a parent may move the array.
        const std::span<BSphereTreeNode> group = std::span(nodes).subspan(range.first, range.count);
        sort_along_widest_axis(group);
        if (const std::optional<int> split = cheapest_split(group)) {
            // The tail goes in first, so the head is taken next and parents follow the order of
            // their groups.
            pending.push_back({range.first + *split, range.count - *split});
            pending.push_back({range.first, *split});
        } else {
            nodes.push_back({sphere_around(group), range.first, range.count});
        }
    }
}

}  // namespace

BSphereTree Build_BSphere_Tree(std::span<const BoundingSphere> items) {
    BSphereTree tree;
    if (items.empty()) return tree;

    const auto node_count = [&tree] { return static_cast<int>(tree.nodes.size()); };
    // A count of 0 marks a leaf, whose first is its item number and stays with it through the
    // sorting.
    for (const BoundingSphere& sphere : items) tree.nodes.push_back({sphere, node_count(), 0});
    NodeRange level{0, node_count()};
    do {
        Engine_Cooperate(0);
        const int next_level = node_count();
        split_bsphere_range(tree.nodes, level);
        // A split leaves a part of at least three, and groups up to four stay whole, so levels
        // shrink until one node remains. Even a lone item gets a parent.
        level = {next_level, node_count() - next_level};
    } while (level.count > 1);
    tree.nodes.shrink_to_fit();
    return tree;
}

}  // namespace corvel
