// The bounding tree as it is seen on a screen: a tree of integer rectangles, without what the screen does not show.
// Both kinds of buffer look up a ray's place on their screen in one, and so find the few objects that it may hit.
#pragma once

#include <algorithm>
#include <bit>
#include <functional>
#include <limits>

#include "geometry/scene_tree.h"

namespace corvel {

// The bounds belong to it. It is empty until it is given a value.
struct ScreenRect {
    int left = std::numeric_limits<int>::max();
    int top = std::numeric_limits<int>::max();
    int right = std::numeric_limits<int>::min();
    int bottom = std::numeric_limits<int>::min();

    bool empty() const { return left > right || top > bottom; }
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

inline ScreenRect Enclosing(const ScreenRect& a, const ScreenRect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

inline ScreenRect Overlap(const ScreenRect& a, const ScreenRect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

inline ScreenRect Grown(const ScreenRect& rect, int margin) {
    return {rect.left - margin, rect.top - margin, rect.right + margin, rect.bottom + margin};
}

// Stands for one node of the bounding tree, lane for lane; what is not seen has an empty rectangle.
struct ProjectedNode {
    Int4 left, top, right, bottom;
    std::array<TreeLink, BBoxTreeNode::width> children;  // of the lanes that hold no item: projected nodes
    TreeLink source;
    unsigned items;  // one bit for each lane that holds an item

    ScreenRect rect(int lane) const { return {left[lane], top[lane], right[lane], bottom[lane]}; }
    unsigned lanes_on_row(int y) const { return Lane_Bits((top <= y) & (y <= bottom)); }
    unsigned lanes_in_column(int x) const { return Lane_Bits((left <= x) & (x <= right)); }
    unsigned lanes_at(int x, int y) const { return Lane_Bits((left <= x) & (x <= right) & (top <= y) & (y <= bottom)); }
};

struct ProjectedTree {
    Array<ProjectedNode> nodes;  // children before their parents, so the root is last
};

struct ScreenView {
    std::function<bool(const Extent&)> may_see;  // spares the work on whole branches
    std::function<ScreenRect(const SceneObject&, const Extent&)> rect_of;
};

ProjectedTree Project_Scene_Tree(const ScreenView& view);

// Descends into the lanes that `select(node)` picks, and calls `visit(node, lanes)` for those that hold items. Says
// whether the visitor ended the walk by returning true.
template <typename Selector, typename Visitor>
bool Walk_Projected_Tree(const ProjectedTree& tree, TestRow statistics_row, Selector select, Visitor visit) {
    if (tree.nodes.empty()) return false;
    std::array<TreeLink, std::size_t{BBoxTree::max_height} * BBoxTreeNode::width> pending;
    std::size_t count = 0;
    for (const ProjectedNode* node = &tree.nodes.back();; node = &tree.nodes[pending[--count]]) {
        const unsigned lanes = select(*node);
        Count_Test(statistics_row, BBoxTreeNode::width);
        Count_Success(statistics_row, Lane_Count(lanes));
        if ((lanes & node->items) != 0 && visit(*node, lanes & node->items)) return true;
        for (unsigned rest = lanes & ~node->items; rest != 0; rest &= rest - 1) {
            pending[count++] = node->children[std::countr_zero(rest)];
        }
        if (count == 0) return false;
    }
}

// Tests a ray against the boxes in some lanes of a node of the bounding tree: one test for each box, passed when the
// ray meets it, however far away.
inline ChildHits Test_Item_Boxes(TreeLink source, unsigned lanes, const RaySlabInfo& ray, double limit) {
    ChildHits hit = Test_Child_Boxes(scene_tree.tree.nodes[source], ray, Rounded_Up(limit));
    hit.children &= lanes;
    hit.entered &= lanes;
    Count_Test(TestRow::BoundingBox, Lane_Count(lanes));
    Count_Success(TestRow::BoundingBox, Lane_Count(hit.entered));
    return hit;
}

}  // namespace corvel
