// A hierarchy of bounding spheres over many small items, which a blob uses to find the elements near a ray or a point.
#pragma once

#include <span>

#include "base/memory.h"
#include "math/vector.h"

namespace corvel {

struct BoundingSphere {
    Vector3 centre;
    double radius2 = 0.0;
};

struct BSphereTreeNode {
    BoundingSphere sphere;
    int first = 0;  // a leaf's item, or an inner node's first child; siblings are adjacent
    int count = 0;  // 0 for a leaf
};

struct BSphereTree {
    Array<BSphereTreeNode> nodes;  // level by level, the root last

    bool empty() const { return nodes.empty(); }

    // Calls visit(item) for every item whose sphere, and all spheres above it but the root's, satisfy reaches(sphere).
    template <class Reaches, class Visit>
    void walk(const Reaches& reaches, const Visit& visit) const {
        walk_below(nodes.back(), reaches, visit);
    }

private:
    template <class Reaches, class Visit>
    void walk_below(const BSphereTreeNode& parent, const Reaches& reaches, const Visit& visit) const {
        for (int i = parent.first + parent.count - 1; i >= parent.first; --i) {
            const BSphereTreeNode& child = nodes[i];
            if (!reaches(child.sphere)) continue;
            if (child.count == 0) {
                visit(child.first);
            } else {
                walk_below(child, reaches, visit);
            }
        }
    }
};

// An item is known by its position in `items`.
BSphereTree Build_BSphere_Tree(std::span<const BoundingSphere> items);

}  // namespace corvel
