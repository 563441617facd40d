/*
 * Checks the bounding boxes found for quadrics that planes, boxes or discs cut short. Each form is
 * written once for the x axis and then turned to the other axes, so all three directions share one
 * table of expected boxes. The remaining tests hold the opposite cases, where a box must stay huge
 * or an intersection must not shrink.
 */
#include <cmath>

#include "geometry/shapes/shape_test.h"

namespace corvel::test {
namespace {

using QuadricBounds = ShapeTest;

std::string text_of(const Vector3& v) {
    // std::to_string keeps six decimals, so a component below about 1e-6 would be lost.
    return "<" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ">";
}

// Turns a vector written for the x axis to another one.
Vector3 turned_to(int axis, const Vector3& v) {
    // The components move round in a cycle: (1, 0, 0) becomes (0, 1, 0) for axis 1. No sign
    // changes, so coefficients and box corners can be turned alike.
    return {v[(3 - axis) % 3], v[(4 - axis) % 3], v[(5 - axis) % 3]};
}

TEST_F(QuadricBounds, EachFormIsRecognisedAlongEachAxis) {
    // All are cut to 1 <= x <= 3.
    const struct {
        const char* name;
        Vector3 squares;
        Vector3 linear;
        double constant;
        // The box follows from the widest cut. For the cone, y * y + 4 * z * z = 4 * x * x gives 6
        // and 3 at x = 3. Off the axis, (y - 3) squared reaches 16, so y runs from -1 to 7.
        Extent box;
    } forms[] = {
        {"ellipsoid", {1, 1, 4}, {-2, 0, 0}, -3, {{1, -2, -1}, {3, 2, 1}}},
        {"cylinder", {0, 1, 4}, {0, -2, 0}, -3, {{1, -1, -1}, {3, 3, 1}}},
        {"cone", {-4, 1, 4}, {}, 0, {{1, -6, -3}, {3, 6, 3}}},
        {"hyperboloid", {-1, 1, 4}, {}, -16, {{1, -5, -2.5}, {3, 5, 2.5}}},
        {"paraboloid", {0, 1, 4}, {-2, 0, 0}, -10, {{1, -4, -2}, {3, 4, 2}}},
        {"paraboloid off the axis", {0, 1, 4}, {-2, -6, 0}, -1, {{1, -1, -2}, {3, 7, 2}}},
    };
    for (const auto& [name, squares, linear, constant, box] : forms) {
        for (const Axis axis : all_axes) {
            // The brace stays open, so the quadric can be closed after a clip or inside an
            // intersection. Both ways must give the same box.
            const std::string quadric = "quadric { " + text_of(turned_to(axis, squares)) + ", 0, " +
                                        text_of(turned_to(axis, linear)) + ", " + std::to_string(constant);
            const std::string normal = text_of(turned_to(axis, {1, 0, 0}));
            const std::string planes = " plane { " + normal + ", 3 } plane { " + normal + ", 1 inverse } ";
            const auto expected = Spans(turned_to(axis, box.lower), turned_to(axis, box.upper));
            EXPECT_THAT(Extent_Of(make(quadric + " clipped_by {" + planes + "} }")->bbox), expected) << name << axis;
            EXPECT_THAT(Extent_Of(make("intersection { " + quadric + " }" + planes + "}")->bbox), expected)
                << name << axis;
        }
    }
}

TEST_F(QuadricBounds, WhatIsNotConfinedStaysUnbounded) {
    // The second quadric has a mixed term that tilts it off the axes. The inverse box confines
    // nothing, and the disc closes the cylinder at one end only.
    for (const char* text : {
             "quadric { <0, 1, 1>, 0, 0, -1 }",
             "quadric { 1, <0.1, 0, 0>, 0, -1 }",
             "quadric { <0, 1, 1>, 0, 0, -1 clipped_by { box { -2, 2 inverse } } }",
             "quadric { <0, 1, 1>, 0, 0, -1 clipped_by { disc { 0, x, 2 } } }",
             // A saddle runs off sideways however its axis is cut.
             "quadric { <0, 1, -1>, 0, x, 0 clipped_by { plane { x, 1 } plane { -x, 1 } } }",
         }) {
        EXPECT_GT(Volume(make(text)->bbox), 1e30) << text;
    }
}

TEST_F(QuadricBounds, AnInsideOnTheOuterSideDoesNotNarrowAnIntersection) {
    // All three contain the space outside a ball or a cone, so the box of the other operand must
    // survive unchanged.
    for (const std::string quadric : {"-1, 0, 0, 1", "<1, -1, -1>, 0, 0, 0", "1, 0, 0, -1 inverse"}) {
        EXPECT_THAT(
            Extent_Of(make("intersection { box { <-1, -5, -5>, <1, 5, 5> } quadric { " + quadric + " } }")->bbox),
            Spans({-1, -5, -5}, {1, 5, 5}))
            << quadric;
    }
}

}  // namespace
}  // namespace corvel::test
