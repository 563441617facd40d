/*
 * Copies the bounding tree into a smaller tree of screen rectangles. project_object and
 * project_child call each other down the tree, and each hands back the rectangle its branch covers
 * and a link to it. A parent is stored after its children, which puts the topmost node last, where
 * Walk_Projected_Tree starts.
 */
#include "render/buffers/projected_tree.h"

#include "base/cooperate.h"

namespace corvel {
namespace {

struct Branch {
    ScreenRect rect;  // empty when nothing of the branch is seen
    TreeLink link = 0;
};

Branch project_object(ProjectedTree& tree, const ScreenView& view, TreeLink source);

Branch project_child(ProjectedTree& tree, const ScreenView& view, const BBoxTreeNode& node, int lane) {
    const Extent extent = Child_Extent(node, lane);
    if ((node.occupied >> lane & 1U) == 0 || !view.may_see(extent)) return {};

    const TreeLink link = node.children[lane];
    if (!Is_Item(link)) return project_object(tree, view, link);
    const ScreenRect rect = view.rect_of(*scene_tree.finite[Item_Of(link)], extent);
    // All four bounds are reset, since lanes_on_row looks only at top and bottom: left 5, right 3
    // with rows 0 to 10 would otherwise still be picked.
    return {rect.empty() ? ScreenRect{} : rect, link};
}

Branch project_object(ProjectedTree& tree, const ScreenView& view, TreeLink source) {
    Engine_Cooperate(1);
    ProjectedNode node{};
    node.source = source;
    ScreenRect whole;
    unsigned seen = 0;
    for (int lane = 0; lane < BBoxTreeNode::width; ++lane) {
        const auto [rect, link] = project_child(tree, view, scene_tree.tree.nodes[source], lane);
        node.left[lane] = rect.left;
        node.top[lane] = rect.top;
        node.right[lane] = rect.right;
        node.bottom[lane] = rect.bottom;
        node.children[lane] = link;
        if (rect.empty()) continue;
        whole = Enclosing(whole, rect);
        seen |= 1U << lane;
        if (Is_Item(link)) node.items |= 1U << lane;
    }
    if (seen == 0) return {};
    // A node that would lead to just one other node is left out.
    if (node.items == 0 && std::has_single_bit(seen)) return {whole, node.children[std::countr_zero(seen)]};
    // A node with a lone item is kept, as its source and lane are needed to find the item's box.
    tree.nodes.push_back(node);
    return {whole, static_cast<TreeLink>(tree.nodes.size() - 1)};
}

}  // namespace

ProjectedTree Project_Scene_Tree(const ScreenView& view) {
    ProjectedTree tree;
    if (!scene_tree.tree.nodes.empty()) project_object(tree, view, BBoxTree::root);
    tree.nodes.shrink_to_fit();
    return tree;
}

}  // namespace corvel
