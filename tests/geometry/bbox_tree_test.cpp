#include "geometry/bbox_tree.h"

#include <random>
#include <regex>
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

// An orthographic camera whose rays run along z through the whole numbers from -16 to 16 in x and y, one for each
// pixel. The spheres' boxes end a quarter from a ray, so that each box holds a clear block of rays: 5 x 5, 7 x 7 and
// 3 x 3, 83 in all, and the box around the three 20 x 9. A ray is tested against the root's box and, when it enters
// that, against the three spheres' boxes: 1089 + 3 x 180 tests, 180 + 83 passed.
constexpr const char* three_spheres = R"(
camera { orthographic location <0, 0, -10> direction <0, 0, 1> right <33, 0, 0> up <0, 33, 0> }
sphere { <-8, 0, 0>, 2.25 pigment { rgb 1 } }
sphere { <0, 0, 0>, 3.25 pigment { rgb 1 } }
sphere { <8, 4, 0>, 1.25 pigment { rgb 1 } }
)";

// Two triangles that fill the same 7 x 7 block of rays, so that each of those rays enters the mesh's box, its root's
// box and both triangles' boxes.
constexpr const char* square_mesh = R"(
camera { orthographic location <0, 0, -10> direction <0, 0, 1> right <33, 0, 0> up <0, 33, 0> }
mesh { triangle { <-3.25, -3.25, 0>, <3.25, -3.25, 0>, <-3.25, 3.25, 0> }
       triangle { <3.25, -3.25, 0>, <3.25, 3.25, 0>, <-3.25, 3.25, 0> } pigment { rgb 1 } }
)";

struct BoxCounts {
    std::uint64_t tests = 0;
    std::uint64_t passed = 0;
    friend bool operator==(const BoxCounts&, const BoxCounts&) = default;
};

void PrintTo(const BoxCounts& counts, std::ostream* out) {
    *out << counts.tests << " tests, " << counts.passed << " passed";
}

BoxCounts printed_box_counts(const std::string& statistics) {
    std::smatch match;
    const std::regex row("\nBounding Box +([0-9]+) +([0-9]+) ");
    if (!std::regex_search(statistics, match, row)) return {};
    return {std::stoull(match[1]), std::stoull(match[2])};
}

// The vista buffer offers a pixel's ray only the boxes whose rectangles hold the pixel, and those are the ones it
// enters; it has no root to test. An unbounded plane shares the root, which leaves the root's box untested and adds
// no test of its own. A mesh tests the box of its own root before those of its triangles.
TEST(BBoxTreeStatistics, CountOneTestForEachBoxTriedAndAPassForEachBoxEntered) {
    const std::string behind = "plane { z, 10 pigment { rgb 1 } }\n";
    const struct {
        const char* name;
        std::string scene;
        const char* options;
        BoxCounts expected;
    } cases[] = {
        {"tree", three_spheres, "-UV", {1629, 263}},
        {"vista buffer", three_spheres, "+UV", {83, 83}},
        {"tree under a plane", three_spheres + behind, "-UV", {3 * 1089, 83}},
        {"vista buffer and plane", three_spheres + behind, "+UV", {83, 83}},
        {"mesh", square_mesh, "-UV", {1089 + 49 + 49 + 2 * 49, 49 + 49 + 49 + 2 * 49}},
        {"mesh in the vista buffer", square_mesh, "+UV", {49 + 49 + 2 * 49, 49 + 49 + 2 * 49}},
    };
    for (const auto& [name, scene, options, expected] : cases) {
        const RunResult run = Render(scene, std::string("+W33 +H33 +MB1 -UL ") + options);
        ASSERT_THAT(run, Succeeds()) << name;
        EXPECT_EQ(printed_box_counts(run.statistics), expected) << name;
    }
}

}  // namespace
}  // namespace corvel::test
