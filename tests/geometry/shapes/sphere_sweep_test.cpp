/*
 * Checks sphere_sweep by its visible results: scene text is built, parsed and queried, and the
 * answers are compared with geometry known in advance. Where the same solid can be written with
 * plain objects, the two are compared hit by hit and point by point, while the curved sweep is
 * measured against densely sampled spheres. Distance tolerances are in scene units, so a test that
 * scales its shapes has to scale them too.
 */
#include "geometry/traced_shape.h"

namespace corvel::test {
namespace {

TracedShape sweep(const std::string& body) {
    return {"sphere_sweep { " + body + " }"};
}

TracedShape capsule(const std::string& modifiers) {
    return {"merge { cylinder { 0, 20 * x, 3 } sphere { 0, 3 } sphere { 20 * x, 3 } " + modifiers + " }"};
}

TEST(SphereSweep, AStraightSweepIsACapsule) {
    for (const std::string modifiers : {"", "rotate 40 translate y scale -2", "scale <1, 2, 3> rotate 20", "inverse"}) {
        // Each list gives the same solid, from 0 to 20 * x. The cubic spline is drawn only between
        // its two middle centres, and the B-spline starts at (-10 + 4 * 0 + 10) / 6 = 0 and ends
        // at (10 + 4 * 20 + 30) / 6 = 20.
        for (const std::string spheres :
             {"linear_spline 2, 0, 3, 20 * x, 3 ", "linear_spline 3, 0, 3, 8 * x, 3, 20 * x, 3 ",
              "cubic_spline 4, -20 * x, 3, 0, 3, 20 * x, 3, 40 * x, 3 ",
              "b_spline 5, -10 * x, 3, 0, 3, 10 * x, 3, 20 * x, 3, 30 * x, 3 "}) {
            Expect_Same_Solid(sweep(spheres + modifiers), capsule(modifiers), 1e-3, 1e-3);
        }
    }
}

TEST(SphereSweep, IsHitByARaySquarelyAcrossIt) {
    std::vector<TestRay> rays;
    for (const Vector3& origin : Scattered_Points({{-60, -0.2, -500}, {80, 0.2, -5}}, 100)) {
        // Leans by at most 1e-7 * 0.2 * 80 = 1.6e-6, a drift below 0.001 over 500 units, so the
        // ray still meets the rod.
        rays.push_back({origin, {1e-7 * origin.y * origin.x, 0, 1}});
        rays.push_back({origin, {0, 0, 1}});
    }
    const auto on_the_rod = [](const TracedHit& hit) {
        return std::abs(std::hypot(hit.point.y, hit.point.z) - 0.3) < 1e-4;
    };
    for (const char* rod : {"linear_spline 2, -70 * x, 0.3, 90 * x, 0.3",
                            "cubic_spline 4, -80 * x, 0.3, -70 * x, 0.3, 90 * x, 0.3, 200 * x, 0.3"}) {
        EXPECT_EQ(std::ranges::count_if(sweep(rod).hits(rays), on_the_rod), std::ssize(rays)) << rod;
    }
}

TEST(SphereSweep, LooksTheSameAtAnySize) {
    const std::string curve = "b_spline 5, 0, 0.5, 3 * y, 0.6, <3, 3, 1>, 0.8, <3, 0, 3>, 0.6, <0, 0, 2>, 0.5 ";
    for (const double size : {0.001, 1000.0}) {
        // Normals don't grow with the shape, so only the distance tolerance follows the size.
        Expect_Same_Solid(sweep(curve + String_Printf("scale %g", size)),
                          sweep(curve + String_Printf("transform { scale %g }", size)), 1e-4 * size, 1e-3);
    }
}

TEST(SphereSweep, ACurvedSweepIsTheEnvelopeOfItsSpheres) {
    const TracedShape curve = sweep("b_spline 4, <-6, -6, 0>, 0.5, <-2, 6, 3>, 1.5, <4, 5, -2>, 0.5, <6, -6, 0>, 1");
    const auto gap_to_spheres = [](const Vector3& point) {
        double gap = 1e9;
        // The bound lies a little above 1 so that rounding in the summed steps can't drop the last
        // sample.
        for (double u = 0.0; u < 1.0001; u += 0.001) {
            const double s = 1.0 - u;
            const double w[] = {s * s * s / 6, (4 - 3 * u * u * (2 - u)) / 6, (4 - 3 * s * s * (2 - s)) / 6,
                                u * u * u / 6};
            const Vector3 centre = w[0] * Vector3{-6, -6, 0} + w[1] * Vector3{-2, 6, 3} + w[2] * Vector3{4, 5, -2} +
                                   w[3] * Vector3{6, -6, 0};
            // Negative inside a sphere. The radius is blended with the same weights as the centre,
            // the last radius being 1.
            gap = std::min(gap, Distance(point, centre) - (0.5 * w[0] + 1.5 * w[1] + 0.5 * w[2] + w[3]));
        }
        return gap;
    };
    const Extent region{{-3, 2, -2}, {4, 6, 3}};
    int hit_count = 0;
    for (const TracedHit& hit : curve.hits(Rays_Into(region, 200))) {
        if (!hit) continue;
        EXPECT_NEAR(gap_to_spheres(hit.point), 0.0, 1e-3);
        ++hit_count;
    }
    EXPECT_GT(hit_count, 40);
    const std::vector<Vector3> points = Scattered_Points(region, 200);
    const std::vector<bool> inside = curve.holds_each(points);
    for (std::size_t i = 0; i < points.size(); ++i) EXPECT_EQ(inside[i], gap_to_spheres(points[i]) < 0.0);
}

TEST(SphereSweep, TheMiddleOfAShortFatSweepIsInside) {
    EXPECT_TRUE(sweep("linear_spline 2, 0, 2, 0.1 * x, 2").holds({0.05, 0, 0}));
}

TEST(SphereSweep, TheBoxHoldsAnOvershootingCurve) {
    // Halfway between the two middle points the curve is 10 / 8 above them.
    const Extent box = sweep("cubic_spline 4, -10 * y, 0.1, 0, 0.1, x, 0.1, x - 10 * y, 0.1").extent();
    // The centre rises to (9 * 0 + 9 * 0 + 10 + 10) / 16 = 1.25, and the radius adds 0.1.
    EXPECT_NEAR(box.upper.y, 1.35, 1e-4);
    EXPECT_NEAR(box.upper.z, 0.2, 1e-4);
}

TEST(SphereSweep, ToleranceDropsNearHits) {
    // The near side at x = -1 is only 0.2 away, less than the tolerance, so the far side at x = 2
    // becomes the first hit.
    EXPECT_THAT(sweep("linear_spline 2, 0, 1, x, 1 tolerance 0.5").hit({-1.2, 0, 0}, {1, 0, 0}).point,
                Lies_At(2, 0, 0, 1e-9));
}

TEST(SphereSweep, Complaints) {
    EXPECT_THAT(Parse(sweep("2, 0, 1, x, 1").text), Fails_With("Invalid type of interpolation."));
    EXPECT_THAT(Parse(sweep("linear_spline -4").text), Fails_With("at least 2 spheres"));
    EXPECT_THAT(Parse(sweep("b_spline 3, 0, 1, x, 1, y, 1").text), Fails_With("at least 4 spheres"));
}

}  // namespace
}  // namespace corvel::test
