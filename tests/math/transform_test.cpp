/*
 * Checks that transforms carry points, directions and normals where geometry says, and that
 * matrices without a usable inverse are refused. One loop sends a table's points forward, brings
 * their images back and compares a normal with a tangent.
 */
#include "math/transform.h"

#include "math/numeric.h"
#include "support/harness.h"

namespace corvel::test {
namespace {

TEST(Transform, TakesPointsWhereGeometrySaysAndBack) {
    Transform scale_then_move = Make_Scaling_Transform({2, 2, 2});
    // The second argument acts last: (1, 1, 1) doubles to (2, 2, 2) and then moves to (3, 2, 2).
    Compose_Transforms(scale_then_move, Make_Translation_Transform({1, 0, 0}));
    const struct {
        Transform transform;
        Vector3 from, to;
    } cases[] = {
        {Make_Rotation_Transform({90, 0, 0}), {0, 1, 0}, {0, 0, 1}},
        {Make_Rotation_Transform({0, 90, 0}), {0, 0, 1}, {1, 0, 0}},
        {Make_Rotation_Transform({0, 0, 90}), {1, 0, 0}, {0, 1, 0}},
        {Make_Rotation_Transform({90, 90, 0}), {0, 1, 0}, {1, 0, 0}},
        {Make_Axis_Rotation_Transform({2, 2, 2}, two_pi / 3), {1, 0, 0}, {0, 1, 0}},
        {scale_then_move, {1, 1, 1}, {3, 2, 2}},
        {Make_Matrix_Transform({{{1, 2, 0, 0}, {0, 1, 3, 0}, {4, 0, 1, 0}, {5, 6, 7, 1}}}), {1, 1, 1}, {10, 9, 11}},
        {Make_Coordinate_Transform({1, 2, 3}, {0, 1, 0}, 2, 5), {0, 0, 1}, {1, 7, 3}},
        {Make_Coordinate_Transform({0, 0, 0}, {0, 0, -1}, 2, 5), {1, 1, 1}, {2, -2, -5}},
    };
    for (const auto& [transform, from, to] : cases) {
        EXPECT_LT(Distance(Transform_Point(from, transform), to), 1e-12) << to.x << ' ' << to.y << ' ' << to.z;
        EXPECT_LT(Distance(Inverse_Transform_Point(to, transform), from), 1e-12);

        // The pair starts perpendicular, 3 + 0 - 3 = 0, and must stay so even under the shearing
        // matrix, where a normal cannot be carried like a direction.
        const Vector3 normal{1, 2, 3};
        const Vector3 tangent{3, 0, -1};
        EXPECT_NEAR(Dot(Transform_Normal(normal, transform), Transform_Direction(tangent, transform)), 0.0, 1e-12);
    }
}

TEST(Transform, SingularMatricesAreRefused) {
    EXPECT_THAT(Parse("sphere { 0, 1 matrix <1,1,1, 1,1,1, 1,2,3, 0,0,0> }"),
                Fails_With("Singular matrix in MInvers."));
    // The determinant is 1e-12: not zero, yet too small to be accepted.
    EXPECT_FALSE(Invert_Matrix3({{{1e-4, 0, 0}, {0, 1e-4, 0}, {0, 0, 1e-4}}}));
}

}  // namespace
}  // namespace corvel::test
