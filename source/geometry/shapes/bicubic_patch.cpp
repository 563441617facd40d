/*
 * Meets a ray with a bicubic patch by halving its control net, dropping pieces whose control
 * sphere the ray misses, and testing two triangles on each leaf that remains. The halving is
 * either stored once as a tree that later rays walk, or repeated for the ray in hand with no tree
 * kept. Both routes share the same leaf rule and hand their hits to PatchSearch::push, which
 * blends normals and uv from the leaf's corners. Leaf parameters refer to the whole patch, so
 * normals are taken from the undivided net. Tree and bounding box derive from the control points
 * and have to follow when those move.
 */
#include "geometry/shapes/bicubic_patch.h"

#include <algorithm>
#include <cmath>

#include "base/cooperate.h"
#include "function/loop_poll.h"
#include "geometry/shape_support.h"

namespace corvel {

// A flat piece, with its corners in the order (low, low), (low, high), (high, high), (high, low) of u and v.
struct BezierLeaf {
    UVVector low;
    UVVector high;
    std::array<Vector3, 4> points;
    std::array<Vector3, 4> normals;

    // Corners 0 and 1 have the low u, corners 0 and 3 the low v. With low (0, 0.5) and high (0.5,
    // 1), corner 1 is (0, 1) and corner 3 is (0.5, 0.5).
    UVVector parameters(int corner) const { return {corner < 2 ? low.u : high.u, corner % 3 == 0 ? low.v : high.v}; }
};

struct BezierNode {
    static constexpr int no_leaf = -1;

    BoundingSphere sphere;
    int leaf = no_leaf;
    int after = 0;  // the node that follows all those below this one
};

struct BezierTree {
    Array<BezierNode> nodes;  // depth first
    Array<BezierLeaf> leaves;
};

namespace {

constexpr double min_depth = 1e-5;
constexpr Vector3 fallback_normal{1.0, 0.0, 0.0};
// Further halving could no longer be seen, and the recursion must end.
constexpr int most_steps = 30;

// The ranges are measured in the whole patch's parameters, and the defaults describe the undivided
// patch.
struct SubPatch {
    BezierNet net;
    UVVector low{0.0, 0.0};
    UVVector high{1.0, 1.0};
    int depth = 0;
};

// With u_steps 3 and v_steps 1 and no piece flat before that, depth 0 gives four children and
// depths 1 and 2 give two each, so depth 3 holds 16 leaves. With no steps in either direction the
// whole patch is one leaf.
bool is_leaf(const PatchSurface& surface, const SubPatch& piece) {
    return piece.depth >= std::min(std::max(surface.u_steps, surface.v_steps), most_steps) ||
           patch_is_flat(piece.net, surface.flatness);
}

// Calls visit(half) for both halves along one parameter, or visit(piece) once its steps are used up.
template <typename Visit>
void for_each_half(const SubPatch& piece, int steps, double UVVector::*parameter, const Visit& visit) {
    if (piece.depth >= steps) return visit(piece);
    const auto nets = parameter == &UVVector::u ? split_patch_u(piece.net) : split_patch_v(piece.net);
    SubPatch first{nets[0], piece.low, piece.high, piece.depth};
    SubPatch second{nets[1], piece.low, piece.high, piece.depth};
    // Both halves start with the full range, so just the shared middle is written: 0 to 1 becomes
    // 0 to 0.5 and 0.5 to 1.
    first.high.*parameter = second.low.*parameter = 0.5 * (piece.low.*parameter + piece.high.*parameter);
    visit(first);
    visit(second);
}

template <typename Visit>
void for_each_child(const PatchSurface& surface, const SubPatch& piece, const Visit& visit) {
    for_each_half(piece, surface.u_steps, &UVVector::u, [&](const SubPatch& half) {
        for_each_half(half, surface.v_steps, &UVVector::v, [&](SubPatch child) {
            // Depth rises after both directions are done. Raised between them, it would make v
            // stop one halving too early.
            ++child.depth;
            visit(child);
        });
    });
}

BezierLeaf leaf_without_normals(const SubPatch& piece) {
    return {piece.low, piece.high, {piece.net[0][0], piece.net[0][3], piece.net[3][3], piece.net[3][0]}, {}};
}

// The net must be the whole patch's, because the corner parameters are. Leaves that share a corner
// then get the same normal there, which keeps the shading continuous across them.
void add_corner_normals(BezierLeaf& leaf, const BezierNet& net) {
    // What counts as no normal at all shrinks with the patch, so that a small one keeps its shading.
    const double least_length2 = epsilon * std::min(1.0, Square(bezier_control_sphere(net).radius2));
    for (int corner = 0; corner < 4; ++corner) {
        const Vector3 normal = patch_surface_normal(net, leaf.parameters(corner));
        leaf.normals[corner] = Length_Squared(normal) > least_length2 ? Normalised(normal) : fallback_normal;
    }
}

void Build_Bezier_Tree_Node(BezierTree& tree, const PatchSurface& surface, const SubPatch& piece) {
    Engine_Cooperate(1);
    // An index, not a reference, since the recursive calls push onto the same array and may move
    // it.
    const std::size_t node = tree.nodes.size();
    tree.nodes.push_back({bezier_control_sphere(piece.net)});
    if (is_leaf(surface, piece)) {
        tree.nodes[node].leaf = static_cast<int>(tree.leaves.size());
        add_corner_normals(tree.leaves.emplace_back(leaf_without_normals(piece)), surface.control_points);
    } else {
        for_each_child(surface, piece, [&](const SubPatch& child) { Build_Bezier_Tree_Node(tree, surface, child); });
    }
    // Known only when the whole subtree is in place. A root with four leaves is node 0 with after
    // 5, and its first child is node 1 with after 2.
    tree.nodes[node].after = static_cast<int>(tree.nodes.size());
}

// The member is mutable, so a const patch can be given its tree here. It is assigned after
// building, so the patch never holds a half-built one.
const BezierTree& tree_of(const BicubicPatch& patch) {
    if (!patch.tree) {
        const Shared<BezierTree> tree = Make_Shared<BezierTree>("bezier node");
        Build_Bezier_Tree_Node(*tree, patch.surface, {patch.surface.control_points});
        tree->nodes.shrink_to_fit();
        tree->leaves.shrink_to_fit();
        patch.tree = tree;
    }
    return *patch.tree;
}

// Measures from the centre to the nearest point of the ray, which needs a unit direction. Clamping
// at 0 makes the origin the nearest point when the sphere lies behind: along z from the origin, a
// centre at (0, 3, 4) is 3 away, but one at (0, 3, -4) is 5 away.
bool ray_near_sphere(const Ray& ray, const BoundingSphere& sphere) {
    const Vector3 to_centre = sphere.centre - ray.origin;
    const Vector3 gap = to_centre - std::max(Dot(to_centre, ray.direction), 0.0) * ray.direction;
    return Length_Squared(gap) <= sphere.radius2 + epsilon;
}

// A point of a leaf's triangle: corner 0, `corner` and `corner + 1` in the given shares.
struct TriangleHit {
    int corner;
    double depth;
    std::array<double, 3> weights;
};

// Solves for depth and two edge shares at once. For corners (0,0,5), (1,0,5), (1,1,5) and a ray
// along z from (0.75, 0.25, 0), across is (-0.25, 0.75, 0), so b1 is 0.5, b2 is 0.25, corner 0
// keeps 0.25, and the depth is 5.
std::optional<TriangleHit> intersect_patch_triangle(const Ray& ray, const BezierLeaf& leaf, int corner) {
    const Vector3 e1 = leaf.points[corner] - leaf.points[0];
    const Vector3 e2 = leaf.points[corner + 1] - leaf.points[0];
    const Vector3 normal = Cross(e1, e2);
    const double area2 = Length_Squared(normal);
    const double slope = Dot(normal, ray.direction);
    // Both tests are relative, so a tiny triangle is not refused for its size. The first drops
    // slivers and edges of no length, the second rays almost parallel to the plane; either would
    // make the divisions by slope meaningless.
    if (area2 <= epsilon * Length_Squared(e1) * Length_Squared(e2) || Square(slope) < Square(epsilon) * area2) {
        return std::nullopt;
    }
    const Vector3 to_corner = leaf.points[0] - ray.origin;
    const Vector3 across = Cross(to_corner, ray.direction) / slope;
    const double depth = Dot(normal, to_corner) / slope;
    const double b1 = Dot(across, e2);
    const double b2 = -Dot(across, e1);
    // The tolerance keeps rounding from opening pinholes along the edges.
    if (!(depth >= min_depth && b1 >= -epsilon && b2 >= -epsilon && b1 + b2 <= 1.0 + epsilon)) return std::nullopt;
    return TriangleHit{corner, depth, {1.0 - b1 - b2, b1, b2}};
}

// These corners run (0,0), (1,0), (1,1), (0,1) in u and v, which is not the order of a leaf's
// corners. The default corners give `at` back unchanged.
UVVector patch_uv_from_corners(const PatchSurface& surface, const UVVector& at) {
    const auto& [c0, c1, c2, c3] = surface.uv_corners;
    const UVVector near_edge = c0 + (c1 - c0) * at.u;
    const UVVector far_edge = c3 + (c2 - c3) * at.u;
    return near_edge + (far_edge - near_edge) * at.v;
}

// One ray's search of one patch.
struct PatchSearch {
    const BicubicPatch& patch;
    const Ray& ray;
    IntersectionStack& hits;
    bool found = false;

    void push(const BezierLeaf& leaf, const TriangleHit& triangle) {
        const auto [w0, w1, w2] = triangle.weights;
        const int corner = triangle.corner;
        const Vector3 normal = w0 * leaf.normals[0] + w1 * leaf.normals[corner] + w2 * leaf.normals[corner + 1];
        Intersection hit = Make_Hit(patch, triangle.depth, ray.at(triangle.depth));
        // Corner normals that point in opposing directions can cancel out, and such a sum has no
        // direction to normalise.
        hit.normal = Length_Squared(normal) > epsilon ? Normalised(normal) : fallback_normal;
        hit.uv = patch_uv_from_corners(
            patch.surface, w0 * leaf.parameters(0) + w1 * leaf.parameters(corner) + w2 * leaf.parameters(corner + 1));
        found |= Push_If_Unclipped(hits, hit);
    }

    // Depth-first order replaces a stack: a node that is reached leads to the next index, its
    // first child if it has any, and a missed one jumps over its whole subtree.
    void bezier_tree_walker(const BezierTree& tree) {
        for (int next = 0; next < std::ssize(tree.nodes);) {
            const BezierNode& node = tree.nodes[next];
            const bool reached = ray_near_sphere(ray, node.sphere);
            next = reached ? next + 1 : node.after;
            if (!reached || node.leaf == BezierNode::no_leaf) continue;
            const BezierLeaf& leaf = tree.leaves[node.leaf];
            // Corners 0, 1, 2 and 0, 2, 3 make up the two triangles, joined along the diagonal
            // from 0 to 2.
            for (const int corner : {1, 2}) {
                if (const auto triangle = intersect_patch_triangle(ray, leaf, corner)) push(leaf, *triangle);
            }
        }
    }

    void Intersect_Patch_Recursive(const SubPatch& piece) {
        if (!ray_near_sphere(ray, bezier_control_sphere(piece.net))) return;
        if (!is_leaf(patch.surface, piece)) {
            // With no flatness, large steps halve a patch into a billion pieces along one ray.
            Poll_In_Loop();
            return for_each_child(patch.surface, piece,
                                  [this](const SubPatch& child) { Intersect_Patch_Recursive(child); });
        }
        BezierLeaf leaf = leaf_without_normals(piece);
        for (const int corner : {1, 2}) {
            if (const auto triangle = intersect_patch_triangle(ray, leaf, corner)) {
                // Left until a triangle is hit, since most of the work of a leaf that is missed
                // would otherwise go into normals. It must come before push, which reads them.
                add_corner_normals(leaf, patch.surface.control_points);
                push(leaf, *triangle);
            }
        }
    }
};

bool All_Bicubic_Patch_Intersections(const BicubicPatch& patch, const Ray& ray, IntersectionStack& hits) {
    PatchSearch search{patch, ray, hits};
    if (patch.surface.type == PatchType::PrecomputedTree) {
        search.bezier_tree_walker(tree_of(patch));
    } else {
        search.Intersect_Patch_Recursive({patch.surface.control_points});
    }
    return Counted(TestRow::BicubicPatch, search.found);
}

UVVector Bicubic_Patch_UVCoord(const BicubicPatch&, const Intersection& hit) {
    return hit.uv;
}

// A Bezier surface stays within the convex hull of its control points, so their box encloses it
// without any halving.
void Compute_Bicubic_Patch_BBox(BicubicPatch& patch) {
    Extent extent = empty_extent;
    for (const auto& row : patch.surface.control_points) {
        for (const Vector3& point : row) extent = Enclosing(extent, point);
    }
    patch.bbox = Make_BBox(extent);
}

void Transform_Bicubic_Patch(BicubicPatch& patch, const Transform& transform) {
    for (auto& row : patch.surface.control_points) {
        for (Vector3& point : row) point = Transform_Point(point, transform);
    }
    // The leaves hold points and normals of the old position. Dropping the handle makes the next
    // ray that needs a tree build a new one, while a copy that shares the old tree keeps it.
    patch.tree = nullptr;
    Compute_Bicubic_Patch_BBox(patch);
}

constexpr ShapeMethods<BicubicPatch> bicubic_patch_methods{
    .all_intersections = All_Bicubic_Patch_Intersections,
    .uv_coordinates = Bicubic_Patch_UVCoord,
    .transform = Transform_Bicubic_Patch,
    .invert = No_Invert<BicubicPatch>,
};

}  // namespace

constinit const ObjectMethods BicubicPatchMethods = Make_Methods<bicubic_patch_methods>();

Owned<BicubicPatch> Create_Bicubic_Patch(const PatchSurface& surface) {
    Owned<BicubicPatch> patch = Create_Shape<BicubicPatch>("bicubic patch", BicubicPatchMethods, ObjectType::Patch);
    patch->surface = surface;
    Compute_Bicubic_Patch_BBox(*patch);
    return patch;
}

}  // namespace corvel
