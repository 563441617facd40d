// A tree of bounding boxes over numbered items (the frame's objects, a mesh's triangles) and the walks through it.
// The tree is one array of nodes with four children each, whose boxes a ray is tested against at once. The tests run in
// single precision and err only towards a hit, so the tree never changes what a ray finds.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <span>

#include "base/memory.h"
#include "base/statistics.h"
#include "geometry/bounding_box.h"
#include "geometry/float4.h"

namespace corvel {

// The number of a node, or of an item with the top bit set.
using TreeLink = std::uint32_t;
inline constexpr TreeLink item_bit = 1U << 31U;

constexpr bool Is_Item(TreeLink link) {
    return (link & item_bit) != 0;
}

constexpr std::uint32_t Item_Of(TreeLink link) {
    return link & ~item_bit;
}

struct BBoxTreeNode {
    static constexpr int width = 4;

    std::array<Float4, 6> planes{};  // lower x, upper x, lower y and so on; one lane for each child
    std::array<TreeLink, width> children{};
    std::uint32_t occupied = 0;  // one bit for each child, from bit 0 up
};

Extent Child_Extent(const BBoxTreeNode& node, int child);

struct BBoxTree {
    static constexpr TreeLink root = 0;
    static constexpr int max_height = 96;

    Array<BBoxTreeNode> nodes;  // empty for no items; a node comes before its children
    // The root's own box, in the one lane of a node above it. A walk tests it before anything else, unless the tree
    // shares its root with unbounded objects, which make that box everything.
    BBoxTreeNode top;
    bool root_unbounded = false;
};

// Item i has the box boxes[i].
BBoxTree Build_BBox_Tree(std::span<const BoundingBox> boxes);

// A ray made ready for box tests.
struct RaySlabInfo {
    struct Slab {
        Float4 entry_origin;
        Float4 entry_inverse;
        Float4 exit_origin;
        Float4 exit_inverse;
        int entry_plane;  // the exit plane is the other one of its pair
    };
    std::array<Slab, 3> slabs;
};

inline RaySlabInfo Make_Ray_Slab_Info(const Vector3& origin, const Vector3& direction) {
    // Entries are drawn nearer and exits pushed farther by more than all the roundings to float can add up to.
    constexpr float slack = 0x1p-21F;
    constexpr float least_shift = 1e-18F;
    constexpr float least_slope = 1e-30F;
    const auto lanes = [](const Vector3& v) {
        return Float4{static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z), 1.0F};
    };
    const Float4 start = lanes(origin);
    const Float4 slope = lanes(direction);
    const Int4 backwards = slope < 0.0F;
    const Float4 sign = backwards ? Splat(-1.0F) : Splat(1.0F);
    const Float4 inverse = sign / Max(slope * sign, Splat(least_slope));
    const Float4 shift = sign * (Max(start, -start) * slack + least_shift);
    const auto slab = [&](Axis axis) {
        return RaySlabInfo::Slab{Splat((start + shift)[axis]), Splat((inverse * (1.0F - slack))[axis]),
                                 Splat((start - shift)[axis]), Splat((inverse * (1.0F + slack))[axis]),
                                 2 * axis - backwards[axis]};
    };
    return {{slab(X), slab(Y), slab(Z)}};
}

// A depth limit as the box tests take it: never less than the limit itself.
inline float Rounded_Up(double limit) {
    return static_cast<float>(limit) * (1.0F + 0x1p-22F);
}

struct ChildHits {
    Float4 entry_depths;  // 0 where the ray starts inside
    unsigned children;    // one bit for each box that the ray meets before the limit
    unsigned entered;     // one bit for each box that the ray meets at all
};

inline ChildHits Test_Child_Boxes(const BBoxTreeNode& node, const RaySlabInfo& ray, float limit) {
    const auto entry = [&](Axis axis) {
        const RaySlabInfo::Slab& slab = ray.slabs[axis];
        return (node.planes[slab.entry_plane] - slab.entry_origin) * slab.entry_inverse;
    };
    const auto exit = [&](Axis axis) {
        const RaySlabInfo::Slab& slab = ray.slabs[axis];
        return (node.planes[slab.entry_plane ^ 1] - slab.exit_origin) * slab.exit_inverse;
    };
    const Float4 last_entry = Max(Max(entry(X), entry(Y)), Max(entry(Z), Splat(0.0F)));
    const Float4 first_exit = Min(Min(exit(X), exit(Y)), exit(Z));
    const unsigned entered = Lane_Bits(last_entry <= first_exit) & node.occupied;
    return {last_entry, entered & Lane_Bits(last_entry <= limit), entered};
}

// The priority queue of a walk, kept sorted with the nearest entry last: a new entry is nearly always among the
// nearest, so inserting it takes a step or two. At equal depths nodes come before items and items by their numbers, so
// the order of the items, which decides between coincident surfaces, does not depend on the shape of the tree.
class BBoxQueue {
public:
    struct Entry {
        float depth;
        TreeLink link;
    };

    bool empty() const { return size_ == 0; }
    void clear() { size_ = 0; }
    Entry take_nearest() {
        const Key key = entries_[--size_];
        return {std::bit_cast<float>(static_cast<std::uint32_t>(key >> 32U)), static_cast<TreeLink>(key)};
    }

    void insert_children(const BBoxTreeNode& node, const ChildHits& hit) {
        if (size_ + BBoxTreeNode::width > entries_.size()) enlarge();
        Key* const first = entries_.data();
        for (unsigned rest = hit.children; rest != 0; rest &= rest - 1) {
            const int child = std::countr_zero(rest);
            const float depth = hit.entry_depths[child];
            const Key key = Key{std::bit_cast<std::uint32_t>(depth)} << 32U | node.children[child];
            Key* place = first + size_++;
            for (; place != first && place[-1] < key; --place) *place = place[-1];
            *place = key;
        }
    }

private:
    using Key = std::uint64_t;  // depths are never negative, so their bits sort as they do

    void enlarge();

    Array<Key> entries_;
    std::uint32_t size_ = 0;
};

// Adds up a walk's work in registers and enters it in the statistics once. Each box of a child is one test, passed
// when the ray meets it, however far away; the boxes near enough go into the queue.
struct WalkCounts {
    std::uint64_t boxes_tested = 0;
    std::uint64_t boxes_entered = 0;
    std::uint64_t boxes_queued = 0;

    void add(const BBoxTreeNode& node, const ChildHits& hit) {
        boxes_tested += Lane_Count(node.occupied);
        boxes_entered += Lane_Count(hit.entered);
        boxes_queued += Lane_Count(hit.children);
    }

    ~WalkCounts() {
        Count(Counter::TreeWalks);
        Count(Counter::QueueInsertions, boxes_queued);
        Count_Test(TestRow::BoundingBox, boxes_tested);
        Count_Success(TestRow::BoundingBox, boxes_entered);
    }
};

// Where the ray enters the box around the whole tree; nothing if it misses that box or meets it only beyond reach.
inline std::optional<float> Root_Entry(const BBoxTree& tree, const RaySlabInfo& ray, float reach, WalkCounts& counts) {
    if (tree.root_unbounded) return 0.0F;
    const ChildHits hit = Test_Child_Boxes(tree.top, ray, reach);
    counts.add(tree.top, hit);
    if (hit.children == 0) return std::nullopt;
    return hit.entry_depths[0];
}

// Calls `visit(item)` for the items whose boxes the ray meets, in the order it enters them. The visitor may lower
// `limit`; the walk ends at the first box beyond it.
template <typename Visitor>
void Walk_Nearest_First(const BBoxTree& tree, BBoxQueue& queue, const RaySlabInfo& ray, const double& limit,
                        Visitor visit) {
    if (tree.nodes.empty()) return;
    WalkCounts counts;
    float reach = Rounded_Up(limit);
    const std::optional<float> root_entry = Root_Entry(tree, ray, reach, counts);
    if (!root_entry) return;
    queue.clear();
    for (BBoxQueue::Entry next{*root_entry, BBoxTree::root}; next.depth <= reach; next = queue.take_nearest()) {
        if (Is_Item(next.link)) {
            visit(Item_Of(next.link));
            reach = Rounded_Up(limit);
        } else {
            const BBoxTreeNode& node = tree.nodes[next.link];
            const ChildHits hit = Test_Child_Boxes(node, ray, reach);
            counts.add(node, hit);
            queue.insert_children(node, hit);
        }
        if (queue.empty()) return;
    }
}

// Whether `test(item)` holds for an item below children that `select(node)` picks. The items come in no useful order.
template <typename Selector, typename Test>
bool Any_Selected_Item(const BBoxTree& tree, Selector select, Test test) {
    if (tree.nodes.empty()) return false;
    std::array<TreeLink, std::size_t{BBoxTree::max_height} * BBoxTreeNode::width> pending;
    std::size_t count = 0;
    for (TreeLink next = BBoxTree::root;; next = pending[--count]) {
        if (Is_Item(next)) {
            if (test(Item_Of(next))) return true;
        } else {
            const BBoxTreeNode& node = tree.nodes[next];
            for (unsigned rest = select(node); rest != 0; rest &= rest - 1) {
                pending[count++] = node.children[std::countr_zero(rest)];
            }
        }
        if (count == 0) return false;
    }
}

// Whether `test(item)` holds for an item whose box the ray meets before the limit. It needs no queue, so it may run
// within another walk.
template <typename Test>
bool Any_Item_On_Ray(const BBoxTree& tree, const RaySlabInfo& ray, double limit, Test test) {
    WalkCounts counts;
    const float reach = Rounded_Up(limit);
    if (!Root_Entry(tree, ray, reach, counts)) return false;
    const auto boxes_on_ray = [&](const BBoxTreeNode& node) {
        const ChildHits hit = Test_Child_Boxes(node, ray, reach);
        counts.add(node, hit);
        return hit.children;
    };
    return Any_Selected_Item(tree, boxes_on_ray, test);
}

}  // namespace corvel
