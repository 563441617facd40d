// The tree is built from the top down. A range of items is sorted along the widest axis of its box and cut where the
// surface-area cost is lowest; a node takes the up to four ranges that repeated cuts leave. All three orders are sorted
// once at the start and kept through every cut, so the whole build takes n log n steps.

#include "geometry/bbox_tree.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <tuple>

#include "base/cooperate.h"
#include "base/messages.h"

namespace corvel {
namespace {

constexpr float farthest = 1e30F;

// Below this level ranges are halved whatever it costs, which bounds the height of the tree.
constexpr int levels_cut_by_cost = 48;

struct Box {
    Float4 lower = Splat(farthest);
    Float4 upper = Splat(-farthest);

    void enclose(const Box& other) {
        lower = Min(lower, other.lower);
        upper = Max(upper, other.upper);
    }

    // Half the surface, which is in proportion to the chance that a ray meets the box.
    double area() const {
        const Float4 size = upper - lower;
        return double{size[X]} * (size[Y] + size[Z]) + double{size[Y]} * size[Z];
    }

    Axis widest_axis() const {
        const Float4 size = upper - lower;
        if (size[X] >= size[Y] && size[X] >= size[Z]) return X;
        return size[Y] >= size[Z] ? Y : Z;
    }
};

// A stored box has been rounded to floats, perhaps inwards; this one surely encloses. What is no number is unbounded.
Box padded(const BoundingBox& box) {
    const Float4 lower{box.lower[X], box.lower[Y], box.lower[Z], 0.0F};
    const Float4 upper = lower + Float4{box.lengths[X], box.lengths[Y], box.lengths[Z], 0.0F};
    const Float4 margin = (Max(lower, -lower) + Max(upper, -upper)) * 0x1p-22F;
    return {Min(Max(lower - margin, Splat(-farthest)), Splat(farthest)),
            Max(Min(upper + margin, Splat(farthest)), Splat(-farthest))};
}

// Item numbers by the centres of their boxes along one axis: a radix sort, and therefore stable.
Array<std::uint32_t> sorted_by_centre(const Array<Box>& boxes, Axis axis) {
    constexpr unsigned digit_bits = 11;
    constexpr std::uint32_t sign_bit = 1U << 31U;

    Array<std::uint64_t> entries(boxes.size());
    for (std::size_t item = 0; item < boxes.size(); ++item) {
        const auto bits = std::bit_cast<std::uint32_t>(boxes[item].lower[axis] + boxes[item].upper[axis]);
        const std::uint32_t key = (bits & sign_bit) != 0 ? ~bits : bits | sign_bit;
        entries[item] = std::uint64_t{key} << 32U | item;
    }
    Array<std::uint64_t> sorted(boxes.size());
    for (unsigned shift = 32; shift < 64; shift += digit_bits) {
        const auto digit = [&](std::uint64_t entry) { return entry >> shift & ((1U << digit_bits) - 1); };
        std::array<std::uint32_t, 1U << digit_bits> places{};
        for (const std::uint64_t entry : entries) ++places[digit(entry)];
        std::exclusive_scan(places.begin(), places.end(), places.begin(), 0U);
        for (const std::uint64_t entry : entries) sorted[places[digit(entry)]++] = entry;
        entries.swap(sorted);
    }
    return {entries.begin(), entries.end()};
}

// The same items lie between `first` and `end` in all three orders.
struct Range {
    std::uint32_t first = 0;
    std::uint32_t end = 0;
    Box box;

    std::uint32_t size() const { return end - first; }
};

struct Build {
    Array<Box> boxes;
    std::array<Array<std::uint32_t>, 3> orders;
    Array<double> right_costs;  // scratch space, like the next two
    Array<std::uint8_t> goes_left;
    Array<std::uint32_t> right_items;
    BBoxTree tree;
};

Range make_range(const Build& build, Axis axis, std::uint32_t first, std::uint32_t end) {
    Range range{first, end, {}};
    for (std::uint32_t i = first; i < end; ++i) range.box.enclose(build.boxes[build.orders[axis][i]]);
    return range;
}

std::uint32_t middle_of(const Range& range) {
    return range.first + range.size() / 2;
}

// The cost of a side is its number of items times the area of its box. Where no cut gains anything, the middle.
std::uint32_t cheapest_cut(Build& build, const Range& range, Axis axis) {
    const std::uint32_t* order = build.orders[axis].data();
    Box right;
    for (std::uint32_t cut = range.end - 1; cut > range.first; --cut) {
        right.enclose(build.boxes[order[cut]]);
        build.right_costs[cut] = (range.end - cut) * right.area();
    }
    std::uint32_t best_cut = middle_of(range);
    double best_cost = (range.size() - 1) * range.box.area();
    Box left;
    for (std::uint32_t cut = range.first + 1; cut < range.end; ++cut) {
        left.enclose(build.boxes[order[cut - 1]]);
        const double cost = (cut - range.first) * left.area() + build.right_costs[cut];
        if (cost < best_cost) {
            best_cost = cost;
            best_cut = cut;
        }
    }
    return best_cut;
}

// Carries a cut made in one order over to the other two, which stay sorted on either side of it.
void partition_other_orders(Build& build, const Range& range, Axis cut_axis, std::uint32_t cut) {
    for (std::uint32_t i = range.first; i < range.end; ++i)
        build.goes_left[build.orders[cut_axis][i]] = i < cut ? 1 : 0;
    for (const Axis axis : all_axes) {
        if (axis == cut_axis) continue;
        std::uint32_t* const order = build.orders[axis].data();
        std::uint32_t* left = order + range.first;
        std::uint32_t* right = build.right_items.data();
        // The side is a coin toss, so write to both and advance one rather than branch.
        for (std::uint32_t i = range.first; i < range.end; ++i) {
            const std::uint32_t item = order[i];
            const int is_left = build.goes_left[item];
            *left = *right = item;
            left += is_left;
            right += 1 - is_left;
        }
        std::copy(build.right_items.data(), right, left);
    }
}

std::pair<Range, Range> split(Build& build, const Range& range, int level) {
    const Axis axis = range.box.widest_axis();
    const std::uint32_t cut = level < levels_cut_by_cost ? cheapest_cut(build, range, axis) : middle_of(range);
    partition_other_orders(build, range, axis, cut);
    return {make_range(build, axis, range.first, cut), make_range(build, axis, cut, range.end)};
}

struct Group {
    std::array<Range, BBoxTreeNode::width> ranges;
    int count = 0;
};

// Cuts the range with the largest box until a node is full; items that fit into the node anyway need no cut.
Group divide(Build& build, const Range& whole, int level) {
    Group group;
    if (whole.size() <= BBoxTreeNode::width) {
        for (std::uint32_t i = whole.first; i < whole.end; ++i) {
            group.ranges[group.count++] = make_range(build, X, i, i + 1);
        }
        return group;
    }
    Engine_Cooperate(1);
    group.ranges[group.count++] = whole;
    const auto worth_of_cutting = [](const Range& range) {
        return range.size() > 1 ? std::abs(range.box.area()) : -1.0;
    };
    while (group.count < BBoxTreeNode::width) {
        Range& largest = *std::ranges::max_element(std::span(group.ranges).first(group.count), {}, worth_of_cutting);
        std::tie(largest, group.ranges[group.count++]) = split(build, largest, level);
    }
    return group;
}

TreeLink Split_And_Group(Build& build, const Range& whole, int level) {
    const Group group = divide(build, whole, level);
    const auto link = static_cast<TreeLink>(build.tree.nodes.size());
    build.tree.nodes.emplace_back();

    BBoxTreeNode node;
    for (int child = 0; child < group.count; ++child) {
        const Range& range = group.ranges[child];
        for (const Axis axis : all_axes) {
            node.planes[2 * axis][child] = range.box.lower[axis];
            node.planes[2 * axis + 1][child] = range.box.upper[axis];
        }
        node.children[child] =
            range.size() == 1 ? build.orders[X][range.first] | item_bit : Split_And_Group(build, range, level + 1);
        node.occupied |= 1U << child;
    }
    build.tree.nodes[link] = node;
    return link;
}

}  // namespace

Extent Child_Extent(const BBoxTreeNode& node, int child) {
    Extent extent;
    for (const Axis axis : all_axes) {
        extent.lower[axis] = node.planes[2 * axis][child];
        extent.upper[axis] = node.planes[2 * axis + 1][child];
    }
    return extent;
}

BBoxTree Build_BBox_Tree(std::span<const BoundingBox> boxes) {
    if (boxes.empty()) return {};
    if (boxes.size() >= item_bit) Report_Out_Of_Memory("bounding boxes", boxes.size() * sizeof(Box));

    Build build;
    build.boxes.resize(boxes.size());
    std::ranges::transform(boxes, build.boxes.begin(), padded);
    for (const Axis axis : all_axes) build.orders[axis] = sorted_by_centre(build.boxes, axis);
    build.right_costs.resize(boxes.size());
    build.goes_left.resize(boxes.size());
    build.right_items.resize(boxes.size());
    build.tree.nodes.reserve(boxes.size() / 2 + 1);

    const Range whole = make_range(build, X, 0, static_cast<std::uint32_t>(boxes.size()));
    for (const Axis axis : all_axes) {
        build.tree.top.planes[2 * axis][0] = whole.box.lower[axis];
        build.tree.top.planes[2 * axis + 1][0] = whole.box.upper[axis];
    }
    build.tree.top.children[0] = Split_And_Group(build, whole, 0);
    build.tree.top.occupied = 1;
    return std::move(build.tree);
}

void BBoxQueue::enlarge() {
    constexpr std::size_t first_capacity = 256;
    constexpr std::size_t most_entries = 0x3FFFFFFE;
    if (entries_.size() > most_entries) Report_Error("Priority queue overflow.");
    if (!entries_.empty()) Count(Counter::QueueEnlargements);
    entries_.resize(std::max(first_capacity, 2 * entries_.size()));
}

}  // namespace corvel
