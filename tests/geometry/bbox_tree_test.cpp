#include "geometry/bbox_tree.h"

#include <random>
#include <set>

#include "support/harness.h"

namespace corvel::test {
namespace {

using BBoxTreeWalk = EngineTest;

std::optional<double> exact_entry(const BoundingBox& box, const Vector3& origin, const Vector3& direction) {
    const Extent extent = Extent_Of(box);
    double entry = 0.0;
    double exit = bound_huge;
    for (const Axis axis : all_axes) {
        if (direction[axis] == 0.0) {
            if (origin[axis] < extent.lower[axis] || origin[axis] > extent.upper[axis]) return std::nullopt;
            continue;
        }
        const double a = (extent.lower[axis] - origin[axis]) / direction[axis];
        const double b = (extent.upper[axis] - origin[axis]) / direction[axis];
        entry = std::max(entry, std::min(a, b));
        exit = std::min(exit, std::max(a, b));
    }
    return entry <= exit ? std::optional(entry) : std::nullopt;
}

std::vector<std::uint32_t> items_in_order(const BBoxTree& tree, const Vector3& origin, const Vector3& direction) {
    BBoxQueue queue;
    std::vector<std::uint32_t> items;
    Walk_Nearest_First(tree, queue, Make_Ray_Slab_Info(origin, direction), bound_huge,
                       [&](std::uint32_t item) { items.push_back(item); });
    return items;
}

// Rays aimed exactly at corners, from near and from very far, are where single precision would lose a box.
TEST_F(BBoxTreeWalk, OffersEveryBoxOnTheRayNearestFirst) {
    std::mt19937 random(1);
    const auto vector = [&](double size) {
        std::uniform_real_distribution<double> value(-size, size);
        return Vector3{value(random), value(random), value(random)};
    };
    std::vector<BoundingBox> boxes;
    for (int i = 0; i < 1000; ++i) {
        const Vector3 corner = Vector3{5000, 0, 0} + vector(10);
        boxes.push_back(Make_BBox({corner, corner + Abs(vector(2)) * Vector3{1, i % 5 == 0 ? 0.0 : 1.0, 1}}));
    }
    const BBoxTree tree = Build_BBox_Tree(boxes);

    for (int i = 0; i < 600; ++i) {
        const Vector3 target = Corners(Extent_Of(boxes[i]))[i % 8];
        const Vector3 origin = target + (i % 3 == 0 ? Vector3{0, 0, -30} : vector(i % 3 == 1 ? 10 : 1e6));
        const Vector3 direction = Normalised(target - origin);
        const std::vector<std::uint32_t> offered = items_in_order(tree, origin, direction);

        std::set<std::uint32_t> unordered;
        Any_Item_On_Ray(tree, Make_Ray_Slab_Info(origin, direction), bound_huge,
                        [&](std::uint32_t item) { return !unordered.insert(item).second; });
        ASSERT_THAT(offered, testing::UnorderedElementsAreArray(unordered));
        for (std::uint32_t item = 0; item < boxes.size(); ++item) {
            ASSERT_TRUE(!exact_entry(boxes[item], origin, direction) || unordered.contains(item)) << i << ' ' << item;
        }
        if (i % 3 != 0) continue;
        double last_entry = 0.0;
        for (const std::uint32_t item : offered) {
            const double entry = exact_entry(boxes[item], origin, direction).value_or(last_entry);
            ASSERT_GT(entry, last_entry - 1e-3);
            last_entry = entry;
        }
        EXPECT_LT(offered.size(), 50U);
    }
}

TEST_F(BBoxTreeWalk, EqualBoxesComeInTheOrderOfTheirNumbers) {
    const std::vector<BoundingBox> boxes(40000, Make_BBox({{0, 0, 0}, {1, 1, 1}}));
    const std::vector<std::uint32_t> items = items_in_order(Build_BBox_Tree(boxes), {0.5, 0.5, -1}, {0, 0, 1});
    EXPECT_EQ(items.size(), boxes.size());
    EXPECT_TRUE(std::ranges::is_sorted(items));
}

TEST_F(BBoxTreeWalk, ABoxThatIsNoNumberHidesNothing) {
    std::vector<BoundingBox> boxes(9, Make_BBox({{0, 0, 0}, {1, 1, 1}}));
    boxes[4] = Make_BBox({Uniform_Vector(NAN), Uniform_Vector(NAN)});
    EXPECT_EQ(items_in_order(Build_BBox_Tree(boxes), {0.5, 0.5, -1}, {0, 0, 1}).size(), boxes.size());
}

}  // namespace
}  // namespace corvel::test
