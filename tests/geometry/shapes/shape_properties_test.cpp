// What must hold for every shape. A new shape joins by adding a row to `shapes`: scene text for something that fits
// within about 2 units of the origin and, where there is a simple one, an equation of its surface.
#include <cmath>
#include <sstream>

#include "geometry/font/tiny_font.h"
#include "geometry/heap_calls.h"
#include "geometry/shapes/shape_test.h"
#include "math/numeric.h"

namespace corvel::test {
namespace {

using Point = const Vector3&;

// The value decides which tests apply to a row. A Sheet returns early from the test that counts
// crossings, because its hits need not separate an inside from an outside. A Fixed body takes that
// test but skips the one for `inverse`. A Solid takes both.
enum class Body {
    Solid,  // the surface parts the inside from the outside
    Fixed,  // so it does, but `inverse` has no effect
    Sheet,  // it is open, or has no inside
};

// One row of the table, and the parameter of one run of each ShapeProperties test. Without an
// equation the shape is still compared with itself, moved, clipped or copied, but nothing checks
// where its surface lies in absolute terms.
struct Shape {
    const char* name;
    Body body;
    const char* text;
    // For a Sheet just the zero matters. For the other bodies the sign is tested too, at random
    // points, so an equation that is positive inside would fail.
    double (*equation)(Point) = nullptr;  // zero on the surface, negative inside
    // Other tolerances are derived from this one: 10 times it for depths, 100 times it for the
    // cosine between normals, and half its square root for the spacing of neighbouring rays.
    // Loosening it for one row loosens all of these.
    double accuracy = 1e-6;               // of a hit's position
};

// GoogleTest finds this by argument-dependent lookup and prints the scene text for a failing row,
// where it would otherwise dump the bytes of the struct.
void PrintTo(const Shape& shape, std::ostream* out) {
    *out << shape.text;
}

// Distance from the y axis, about which the lathes, tori, cylinders and cones with an equation are
// round.
double radius_of(Point p) {
    return std::hypot(p.x, p.z);
}

// Signed distance from a sphere of radius 1 centred on the x axis. The ellipsoid's row divides the
// point by its scale first, which turns the ellipsoid back into this sphere.
double ball(Point p, double centre_x) {
    return Distance(p, {centre_x, 0, 0}) - 1;
}

// Signed distance from a torus about the y axis with radii 1.2 and 0.5. At (1.7, 0, 0) it gives
// hypot(0.5, 0) - 0.5 = 0.
double ring(Point p) {
    return std::hypot(radius_of(p) - 1.2, p.y) - 0.5;
}

// `e` shapes the section across z and `n` the profile along z. With both at 1 this is the length
// of `p` minus 1, the unit sphere.
double superquadric(Point p, double e, double n) {
    // A negative base with a fractional exponent would make std::pow return NaN, so the symmetry
    // about the three planes is used first.
    const Vector3 q = Abs(p);
    // The outer power n / 2 undoes the inner ones, so that doubling `p` doubles the value before
    // the 1 is taken off. Without it the result would grow much faster than the distance for small
    // exponents, and no tolerance would suit them.
    return std::pow(std::pow(std::pow(q.x, 2 / e) + std::pow(q.y, 2 / e), e / n) + std::pow(q.z, 2 / n), n / 2) - 1;
}

constexpr Body solid = Body::Solid;
constexpr Body sheet = Body::Sheet;

// clang-format off
const Shape shapes[] = {
    {"sphere", solid, "sphere { 0.3 * x, 1 }", [](Point p) { return ball(p, 0.3); }},
    {"ellipsoid", solid, "sphere { 0, 1 scale <2, 1, 0.5> }", [](Point p) { return ball(p / Vector3{2, 1, 0.5}, 0); }},
    {"plane", solid, "plane { <0, 3, 4>, 0.5 }", [](Point p) { return 0.6 * p.y + 0.8 * p.z - 0.5; }},
    {"box", solid, "box { <1, -1.5, 0.5>, <-1, 1.5, -0.5> }",
     [](Point p) { return std::max({std::abs(p.x) - 1, std::abs(p.y) - 1.5, std::abs(p.z) - 0.5}); }},
    {"disc", sheet, "disc { 0, <1, 2, 2>, 1.8, 0.5 }", [](Point p) { return Dot(p, {1, 2, 2}) / 3; }},
    {"cylinder", solid, "cylinder { -y, y, 0.8 }",
     [](Point p) { return std::max(radius_of(p) - 0.8, std::abs(p.y) - 1); }},
    {"open_cylinder", sheet, "cylinder { -y, y, 0.8 open }", [](Point p) { return radius_of(p) - 0.8; }},
    {"cone", solid, "cone { -y, 1.5, y, 0.5 }",
     [](Point p) { return std::max(radius_of(p) - 1 + p.y / 2, std::abs(p.y) - 1); }},
    {"pointed_cone", solid, "cone { <1, 1, 1>, 0, <-0.5, -1, 0>, 1 }"},
    {"quadric_ellipsoid", solid, "quadric { <1, 2, 3>, 0, <-1, 0, 0>, -2 }",
     [](Point p) { return Dot(p * p, {1, 2, 3}) - p.x - 2; }},
    {"quadric_skew", solid, "quadric { <1, -1, 2>, <0.5, 0.3, -0.7>, <0.1, 0.2, 0.3>, -1 }",
     [](Point p) { return Dot(p, p * Vector3{1, -1, 2} + Vector3{0.5 * p.y + 0.1, 0.2 - 0.7 * p.z, 0.3 * p.x + 0.3}) - 1; }},
    {"torus", solid, "torus { 1.2, 0.5 }", ring, 1e-5},
    {"torus_sturm", solid, "torus { 1.2, 0.5 sturm }", ring},
    {"triangle", sheet, "triangle { 2 * x, 2 * y, <-1, -1, 4> }", [](Point p) { return p.x + p.y + p.z - 2; }},
    {"smooth_triangle", sheet, "smooth_triangle { 2 * y, 1, 2 * x, 2, <-1, -1, 4>, 3 }", [](Point p) { return p.x + p.y + p.z - 2; }},
    {"polygon", sheet, "polygon { 9, <-2, -2, -1>, <2, -2, 1>, <2, 2, 1>, <-2, 2, -1>, <-2, -2, -1>,"
                       "  <0, 0, 0>, <1, 0, 0.5>, <0, 1, 0>, <0, 0, 0> }", [](Point p) { return p.z - p.x / 2; }},
    {"poly_2", solid, "poly { 2, <1, 0.5, 0, 0, 2, 0, 0, 1, 0.25, -2> }",
     [](Point p) { return p.x * p.x + 0.5 * p.x * p.y + 2 * p.y * p.y + p.z * p.z + 0.25 * p.z - 2; }},
    {"cubic", solid, "cubic { <1, 0, 0, 0, -3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, 0> }",
     [](Point p) { return p.x * p.x * p.x - 3 * p.x * p.y * p.y - p.z; }},
    {"quartic", solid, "quartic { <1,0,0,0,0,0,0,0,0,-1,0,0,0,0,0,0,0,0,0,0,1,0,0,0,0,-1,0,0,0,0,1,0,-1,0,-0.3> sturm }",
     [](Point p) { return Dot(p * p, p * p) - Dot(p, p) - 0.3; }},
    {"poly_6", solid, "poly { 6, <1, #declare N = 1; #while (N < 83) (N = 56 | N = 77), #declare N = N + 1; #end -1> }",
     [](Point p) { return Dot(p * p * p, p * p * p) - 1; }, 1e-5},
    {"linear_lathe", solid, "lathe { 5, <0, -1>, <1.5, -1>, <0.5, 0>, <1, 1>, <0, 1> }",
     [](Point p) { return std::max(radius_of(p) - 0.5 - std::max(-p.y, p.y / 2), std::abs(p.y) - 1); }},
    {"quadratic_lathe", solid, "lathe { quadratic_spline 6, <-1, -1>, <0, -1.4>, <1.3, -0.6>, <0.6, 0.3>, <1, 1>, <0, 1.5> }"},
    {"cubic_lathe", solid, "lathe { cubic_spline 7, <1, 1>, <0.5, 0>, <1.2, -1>, <1.8, 0.1>, <1, 1>, <0.5, 0>, <1.2, -1> }"},
    {"bezier_lathe", solid, "lathe { bezier_spline 8, <0, -1.5>, <2, -1.4>, <1.7, -0.3>, <0.8, 0>,"
                            "  <0.8, 0>, <0.1, 0.4>, <1.6, 1.3>, <0, 1.5> }"},
    {"lathe_across_the_axis", sheet, "lathe { 4, <-1, -1>, <0.5, 0>, <1.5, 1>, <0, 1> }"},
    {"sor", solid, "sor { 7, <0, -2>, <0.7, -1.5>, <1.4, -0.6>, <0.5, 0.4>, <0.6, 1>, <1, 1.5>, <1, 2> }"},
    {"sor_sturm", solid, "sor { 5, <0, -2>, <0.7, -1.5>, <1.4, 0>, <0.5, 1.5>, <1, 2> sturm }"},
    {"linear_prism", solid, "prism { 1, -1, 10, <-1.5, -1.5>, <1.5, -1.5>, <1.5, 1.5>, <-1.5, 1.5>, <-1.5, -1.5>,"
                            "  <-0.5, -0.5>, <0.5, -0.5>, <0.5, 0.5>, <-0.5, 0.5>, <-0.5, -0.5> }",
     [](Point p) { return std::max(std::abs(std::max(std::abs(p.x), std::abs(p.z)) - 1) - 0.5, std::abs(p.y) - 1); }},
    {"conic_prism", solid, "prism { conic_sweep 0.3, 1.8, 5, <1, 0>, <0, 1>, <-1, 0>, <0, -1>, <1, 0> }",
     [](Point p) { return std::max({std::abs(p.x) + std::abs(p.z) - p.y, 0.3 - p.y, p.y - 1.8}); }},
    {"quadratic_prism", solid, "prism { quadratic_spline -1, 1, 11, <0, -1.5>, <1.5, 0>, <0, 1.5>, <-1.5, 0>, <0, -1.5>,"
                               "  <1.5, 0>, <0, -0.5>, <0.5, 0>, <-0.3, 0.5>, <0, -0.5>, <0.5, 0> }"},
    {"cubic_conic_prism", solid, "prism { cubic_spline conic_sweep -1.5, 1.5, 7,"
                                 "  <0, -1>, <1, 0>, <0.1, 0.2>, <-1, 1>, <0, -1>, <1, 0>, <0.1, 0.2> }"},
    {"bezier_prism", solid, "prism { bezier_spline -1, 1, 8, <-1.5, 0>, <-1, 3>, <1, -1>, <1.5, 1>,"
                            "  <1.5, 1>, <2, -2>, <-1, -2>, <-1.5, 0> sturm }"},
    {"rounded_cube", solid, "superellipsoid { <0.25, 0.25> }", [](Point p) { return superquadric(p, 0.25, 0.25); }, 1e-5},
    {"superellipsoid", solid, "superellipsoid { <0.6, 1.5> }", [](Point p) { return superquadric(p, 0.6, 1.5); }, 1e-5},
    {"star", solid, "superellipsoid { <3, 3> scale 2 }", nullptr, 1e-5},
    {"pinched_square", solid, "superellipsoid { <0.4, 3> scale 2 }", nullptr, 1e-5},
    {"fluted_column", solid, "superellipsoid { <3, 0.4> scale 2 }", nullptr, 1e-5},
    {"blob", solid, "blob { threshold 0.5 sphere { -0.6 * x, 1.5, 1 } cylinder { 0.7 * x - y, 0.7 * x + y, 0.8, 2 } sturm }"},
    {"sphere_sweep", solid, "sphere_sweep { linear_spline 2, -y, 0.8, y, 0.8 }",
     [](Point p) { return std::hypot(radius_of(p), std::max(std::abs(p.y) - 1, 0.0)) - 0.8; }},
    {"isosurface", solid, "isosurface { function { sqrt(x * x + y * y + z * z) - 1 } accuracy 1e-7 max_gradient 1.1"
                          "  contained_by { box { -1.5, 1.5 } } all_intersections }", [](Point p) { return ball(p, 0); }, 1e-5},
    {"parametric", sheet, "parametric { u, v, 0.5 * u, <-1.5, -1.5>, <1.5, 1.5> accuracy 1e-7 contained_by { box { -2, 2 } } }",
     [](Point p) { return p.z - p.x / 2; }, 1e-5},
    {"julia_fractal", solid, "julia_fractal { 0 slice <0, 0, 0, 1>, 0.6 max_iteration 8 precision 1000 scale 1.25 }",
     [](Point p) { return ball(p, 0); }},
    {"text", solid, "text { ttf \"letters\" \"AB\" 0.8, -0.2 * x translate -0.6 scale 2 }"},
    {"mesh", Body::Fixed, "mesh2 { vertex_vectors { 4, 1.5, <1.5, -1.5, -1.5>, <-1.5, 1.5, -1.5>, <-1.5, -1.5, 1.5> }"
                    "  face_indices { 4, <0, 1, 2>, <0, 1, 3>, <0, 2, 3>, <1, 2, 3> } inside_vector <0.3, 0.5, 0.7> }",
     [](Point p) { return std::max({-p.x - p.y - p.z, p.x + p.y - p.z, p.x - p.y + p.z, p.y + p.z - p.x}) - 1.5; }},
    {"height_field", sheet, "height_field { function 5, 5 { 0.2 + 0.6 * x * y } translate -0.5 scale 3 }"},
    {"bicubic_patch", sheet, "bicubic_patch { type 1 u_steps 2 v_steps 2 #declare N = 0;"
                             "  #while (N < 16) <mod(N, 4), div(N, 4), div(N, 4) / 2> - <1.5, 1.5, 0.75> #declare N = N + 1; #end }",
     [](Point p) { return p.z - p.y / 2; }},
    {"union", sheet, "union { sphere { -0.5 * x, 1 } sphere { 0.5 * x, 1 } }",
     [](Point p) { return ball(p, -0.5) * ball(p, 0.5); }},
    {"merge", solid, "merge { sphere { -0.5 * x, 1 } sphere { 0.5 * x, 1 } }",
     [](Point p) { return std::min(ball(p, -0.5), ball(p, 0.5)); }},
    {"intersection", solid, "intersection { quadric { <1, 0, 1>, 0, 0, -1 } plane { y, 1 } plane { -y, 1 } }",
     [](Point p) { return std::max(radius_of(p) - 1, std::abs(p.y) - 1); }},
    {"difference", solid, "difference { sphere { 0.5 * x, 1 } torus { 1.2, 0.5 } }",
     [](Point p) { return std::max(ball(p, 0.5), -ring(p)); }, 1e-5},
};
// clang-format on

// Rays from 5 units away through the shape's neighbourhood, and some that start within it. Among them are rays along
// each axis and all but level ones, which have branches of their own in most shapes.
std::vector<Ray> probing_rays(int count = 600) {
    // A new Dice starts from the same seed, so each call gives the same rays, and a call for 200
    // gives the first 200 of the 600. Failures therefore repeat from run to run.
    Dice dice;
    std::vector<Ray> rays;
    for (int i = 0; i < count; ++i) {
        Vector3 direction = dice.within(1);
        // Of each 18 rays, number 0 keeps just its x component, number 6 its y and number 12 its
        // z. Normalising then leaves a direction such as (0, -1, 0), with exact zeros in the other
        // two.
        if (i % 6 == 0)
            direction = direction * Vector3{i % 18 == 0 ? 1. : 0, i % 18 == 6 ? 1. : 0, i % 18 == 12 ? 1. : 0};
        // The y component shrinks by a factor between 1 and 1e-12, so slopes of many magnitudes
        // turn up between plainly tilted and nearly level.
        if (i % 6 == 1) direction.y *= std::pow(10.0, dice.between(-12, 0));
        // Depths equal distances only along a unit direction, and the step back of 5 units below
        // relies on that too.
        direction = Normalised(direction);
        // The ray is aimed at a point in a cube of half-width 1.4, which it reaches at depth 5,
        // well short of the horizon. Every fifth ray starts at that point instead. As 5 and 6 have
        // no common factor, axis-parallel and nearly level rays also occur among those, for
        // example at i = 0 and i = 25.
        rays.push_back({dice.within(1.4) - (i % 5 == 0 ? 0.0 : 5.0) * direction, direction});
    }
    return rays;
}

// Unbounded shapes are judged only this far along a ray.
constexpr double horizon = 10.0;

std::vector<Intersection> near_hits(const SceneObject& object, const Ray& ray) {
    std::vector<Intersection> hits = Hits_Of(object, ray);
    // A surface within 0.01 of the start may be reported for one version of a shape and not for
    // another, since rounding decides on which side of the start it falls. Erasing keeps the
    // order, nearest first.
    std::erase_if(hits, [](const Intersection& hit) { return hit.depth < 0.01 || hit.depth > horizon; });
    return hits;
}

std::string describe(const Ray& ray) {
    std::ostringstream text;
    // Seventeen significant digits restore a double exactly, so a printed ray can be copied into a
    // test and takes the same path through the code.
    text.precision(17);
    for (const Vector3& v : {ray.origin, ray.direction}) text << " {" << v.x << ", " << v.y << ", " << v.z << "}";
    return "ray" + text.str();
}

// The shapes' surroundings: a font whose "A" has a curved side and a notch.
class AllShapes : public ShapeTest {
protected:
    // The font has to exist before the text row is parsed. A base class is constructed before the
    // members of the derived one, so it is in place when ShapeProperties initialises `plain`.
    AllShapes() {
        TinyFont font;
        font.glyphs[1] = Simple_Glyph({{0, 0}, {100, 1200, false}, {600, 1000}, {300, 500}, {700, 100}});
        folder.write("letters.ttf", font.bytes());
    }

    void lay_out_all_shapes();
};

// Holds the unmodified shape as the reference. Most tests build a variant of it with `make_with`
// and let the helpers compare the two, hit by hit and point by point.
class ShapeProperties : public AllShapes, public testing::WithParamInterface<Shape> {
protected:
    // Parsing replaces the whole frame, but `make` has moved its object out of the frame's list
    // beforehand. That is why `plain` outlives the later calls, and why several variants can exist
    // at once.
    ObjectPtr make_with(const std::string& modifiers) {
        return make(std::string("object { ") + shape.text + modifiers + " }");
    }

    void expect_in_box(const SceneObject& object, const Intersection& hit) const {
        const Extent box = Extent_Of(object.bbox);
        // A hit on a face of the box may land slightly beyond it, by as much as its position is
        // off, so the box grows by that much and a little more for rounding.
        const Vector3 slack = Uniform_Vector(shape.accuracy + 1e-6);
        EXPECT_TRUE(Contains({box.lower - slack, box.upper + slack}, hit.point));
    }

    // `other` must be the plain shape moved by `placement`, with only the hits that `keeps` lets through.
    void expect_same_surface(const SceneObject& other, const Transform& placement = {},
                             bool (*keeps)(Point) = nullptr) const {
        // ASSERT failures below leave just this helper, not the test that called it, so a caller
        // goes on with its next check after the first bad ray.
        for (const Ray& ray : probing_rays(200)) {
            SCOPED_TRACE(describe(ray));
            std::vector<Intersection> expected = near_hits(*plain, ray);
            // The predicate sees points of the plain shape, before the placement is applied, so
            // clipping is expressed in the shape's own coordinates.
            if (keeps) std::erase_if(expected, [&](const Intersection& hit) { return !keeps(hit.point); });

            // A placement that scales changes the length of the direction. That length is kept,
            // because it is the factor between depths along the two rays.
            const Vector3 direction = Transform_Direction(ray.direction, placement);
            std::vector<Intersection> hits =
                Hits_Of(other, Ray_From(Transform_Point(ray.origin, placement), direction));
            // Back to the plain ray's units. With a scale of 0.5 the direction has length 0.5, and
            // a plain hit at depth 4 is met at 2 along the moved ray: 2 / 0.5 = 4.
            for (Intersection& hit : hits) hit.depth /= Length(direction);
            // The cut comes after the division so that it falls at the same place as in
            // `near_hits`. Applied before it, a shape scaled by 0.5 would keep hits up to a plain
            // depth of 20.
            std::erase_if(hits, [](const Intersection& hit) { return hit.depth < 0.01 || hit.depth > horizon; });

            // The loop indexes both lists with one counter, so a difference in length has to stop
            // it here.
            ASSERT_EQ(hits.size(), expected.size());
            for (std::size_t i = 0; i < hits.size(); ++i) {
                ASSERT_NEAR(hits[i].depth, expected[i].depth, 10 * shape.accuracy);
                const Vector3 normal = Normalised(Transform_Normal(Surface_Normal(expected[i]), placement));
                // The sign is ignored, since mirroring or inverting a shape may turn its normals
                // round. At an accuracy of 1e-6 the cosine may fall short of 1 by 1e-4, an angle
                // of about 0.8 degrees.
                ASSERT_NEAR(std::abs(Dot(Surface_Normal(hits[i]), normal)), 1.0, 100 * shape.accuracy);
                if (!other.flags.has(ObjectFlag::Inverse)) expect_in_box(other, hits[i]);
            }
        }
    }

    // Compares the inside test with a predicate at 300 points of a cube of half-width 2. The dice
    // start afresh, so each call uses the same points.
    void expect_inside_where(const SceneObject& object, const auto& is_inside) const {
        Dice dice;
        for (int i = 0; i < 300; ++i) {
            const Vector3 point = dice.within(2);
            ASSERT_EQ(Inside_Scene_Object(point, object), is_inside(point)) << "point " << i;
        }
    }

    // Declared ahead of `plain`, whose initialiser reads the scene text through this reference.
    // Members are initialised in the order of their declaration, so swapping the two would read it
    // too early.
    const Shape& shape = GetParam();
    const ObjectPtr plain = make_with("");
};

TEST_P(ShapeProperties, HitsLieOnTheSurfaceAndInTheBox) {
    int hit_count = 0;
    for (const Ray& ray : probing_rays()) {
        SCOPED_TRACE(describe(ray));
        for (const Intersection& hit : near_hits(*plain, ray)) {
            ++hit_count;
            ASSERT_THAT(hit.point, Is_Near(ray.at(hit.depth)));
            expect_in_box(*plain, hit);
            const UVVector uv = Surface_UV(hit);
            ASSERT_TRUE(std::isfinite(uv.u) && std::isfinite(uv.v));
            if (!shape.equation) continue;
            // The tolerance grows with the square of the distance from the origin, since a
            // polynomial's value magnifies an error of position far out, where unbounded shapes
            // are still hit. Three units away it is 9 times the accuracy; within one unit it stays
            // at the accuracy itself.
            ASSERT_NEAR(shape.equation(hit.point), 0.0, shape.accuracy * std::max(1.0, Length_Squared(hit.point)));
        }
    }
    // A shape that was never hit would pass the checks in the loop without having been tested.
    EXPECT_GT(hit_count, 40);
}

// The hits of two rays on either side lie in the tangent plane, unless an edge comes between them.
TEST_P(ShapeProperties, NormalsAreUnitVectorsAcrossTheSurface) {
    // Wide enough that errors of position do not tilt the line between the neighbours, narrow
    // enough that curvature does not. At an accuracy of 1e-6 the two hits are about 1e-3 apart
    // across the ray, so an error of 1e-6 changes the slope by about 1e-3, a tenth of what is
    // allowed below.
    const double spacing = std::sqrt(shape.accuracy) / 2;
    Dice dice;
    int checked = 0;
    int askew = 0;
    for (const Ray& ray : probing_rays()) {
        const std::vector<Intersection> hits = near_hits(*plain, ray);
        // The cross product is perpendicular to the ray, so both neighbours run parallel to it at
        // equal distances, on a side chosen at random.
        const Vector3 aside = spacing * Normalised(Cross(ray.direction, dice.within(1)));
        const std::vector<Intersection> left = near_hits(*plain, {ray.origin - aside, ray.direction});
        const std::vector<Intersection> right = near_hits(*plain, {ray.origin + aside, ray.direction});
        for (std::size_t i = 0; i < hits.size(); ++i) {
            const Vector3 normal = Surface_Normal(hits[i]);
            ASSERT_NEAR(Length(normal), 1.0, 1e-9) << describe(ray);
            // With unequal counts a neighbour has passed an edge or outline, and the same index
            // could mean different parts of the surface.
            if (left.size() != hits.size() || right.size() != hits.size()) continue;
            ++checked;
            // The product is the sine of the angle between the chord and the tangent plane; the
            // comparison adds 1 when that exceeds 0.01.
            askew += std::abs(Dot(normal, Normalised(right[i].point - left[i].point))) > 0.01;
        }
    }
    // Up to two in a hundred may straddle an edge. The strict comparison also fails when nothing
    // was checked, as 0 is not less than 0.
    EXPECT_LT(askew, checked * 0.02);
}

TEST_P(ShapeProperties, InsideChangesExactlyAtTheHits) {
    if (shape.body == Body::Sheet) return;
    for (const Ray& ray : probing_rays()) {
        // All hits are counted here, those close to the start included, because leaving one out
        // would reverse the parity for the rest of the ray.
        const std::vector<double> depths = Depths_Of(*plain, ray);
        const auto is_clear = [&](double depth) {
            return std::ranges::none_of(depths, [&](double hit) { return std::abs(hit - depth) < 0.01; });
        };
        std::optional<bool> starts_inside;
        for (double depth = 0.02; depth < horizon; depth += 0.1) {
            // Within 0.01 of a hit, rounding may put the sample on either side of the surface.
            if (!is_clear(depth)) continue;
            const bool inside = Inside_Scene_Object(ray.at(depth), *plain);
            const bool odd = std::ranges::count_if(depths, [&](double hit) { return hit < depth; }) % 2 == 1;
            // The first usable sample settles whether the ray began inside. For a ray with hits at
            // 4 and 6 that begins outside, a sample at 5 has one hit before it and must be inside,
            // and one at 7 has two and must be outside. If the ray begins inside, the answers
            // swap.
            if (!starts_inside) starts_inside = inside != odd;
            ASSERT_EQ(inside, *starts_inside != odd) << describe(ray) << " at " << depth;
        }
    }
    // Parity would also accept a shape that is inside out. The sign of the equation settles which
    // side is which.
    if (shape.equation) expect_inside_where(*plain, [&](Point point) { return shape.equation(point) < 0.0; });
}

TEST_P(ShapeProperties, FollowsEveryKindOfTransform) {
    // The text and the transform of a pair must say the same thing. The matrix text gives three
    // numbers for each of four rows, and the transform adds the last column 0, 0, 0, 1. The
    // negative scale makes a mirror image.
    const std::pair<const char*, Transform> steps[] = {
        {" translate <1, -2, 3>", Make_Translation_Transform({1, -2, 3})},
        {" scale <-2, 0.5, 1.5>", Make_Scaling_Transform({-2, 0.5, 1.5})},
        {" rotate <20, 50, -70>", Make_Rotation_Transform({20, 50, -70})},
        {" matrix <1, 0.5, 0, 0, 1, 0, 0, 0, 1, 2, 0, 0>",
         Make_Matrix_Transform({{{1, 0.5, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {2, 0, 0, 1}}})},
        {" scale 0.5 ", Make_Scaling_Transform(Uniform_Vector(0.5))},
        {" translate x", Make_Translation_Transform({1, 0, 0})},
    };
    std::string modifiers;
    Transform placement;
    for (const auto& [text, transform] : steps) {
        // This line also appends to `modifiers`. Each round therefore applies all the steps so
        // far, and the trace shows the whole chain.
        SCOPED_TRACE(modifiers += text);
        Compose_Transforms(placement, transform);
        const ObjectPtr moved = make_with(modifiers);
        expect_same_surface(*moved, placement);
        // The plain shape is asked at the random point and the moved one at that point's image, so
        // one set of points serves each placement.
        expect_inside_where(*plain,
                            [&](Point p) { return Inside_Scene_Object(Transform_Point(p, placement), *moved); });
    }
}

TEST_P(ShapeProperties, ClippingRemovesOnlyWhatLiesOutside) {
    const ObjectPtr clipped = make_with(" clipped_by { sphere { 0.8 * x, 1 } }");
    expect_same_surface(*clipped, {}, [](Point p) { return ball(p, 0.8) < 0.0; });
    expect_inside_where(*clipped, [&](Point p) { return ball(p, 0.8) < 0.0 && Inside_Scene_Object(p, *plain); });

    // With the clipping sphere inverted, the part outside it remains. The translation by zero
    // moves nothing, so the hits are compared without a placement.
    const ObjectPtr pierced = make_with(" clipped_by { sphere { 0.8 * x, 1 inverse } } translate 0");
    expect_same_surface(*pierced, {}, [](Point p) { return ball(p, 0.8) > 0.0; });
}

TEST_P(ShapeProperties, InvertingSwapsTheInsideAndKeepsTheSurface) {
    if (shape.body != Body::Solid) return;
    const ObjectPtr inverted = make_with(" inverse");
    expect_same_surface(*inverted);
    expect_inside_where(*inverted, [&](Point p) { return !Inside_Scene_Object(p, *plain); });
}

TEST_P(ShapeProperties, ACopyOwesNothingToItsOriginal) {
    ObjectPtr original = make_with(" photons { target 0.5 }");
    const ObjectPtr copy = Copy_Scene_Object(*original);
    // The original is moved and then destroyed before the copy is looked at. Data shared between
    // them would show up as a displaced surface or as a use of freed memory.
    Transform_Scene_Object(*original, Make_Translation_Transform({1, 2, 3}));
    original = nullptr;
    expect_same_surface(*copy);
    EXPECT_EQ(copy->photon_density, 0.5F);
}

// A ray that goes on from a hit, as a shadow or a transmitted ray does, meets the rest of the surface and not the
// point that it starts on.
TEST_P(ShapeProperties, ARayGoingOnFromAHitMeetsTheRest) {
    for (const Ray& ray : probing_rays()) {
        const std::vector<Intersection> hits = near_hits(*plain, ray);
        for (std::size_t i = 0; i < hits.size(); ++i) {
            std::vector<double> rest;
            // The remaining depths, measured from the new start: hits at 4, 6 and 7 leave 2 and 3
            // after the first.
            for (std::size_t j = i + 1; j < hits.size(); ++j) rest.push_back(hits[j].depth - hits[i].depth);
            // A hit close to where the ray goes on may or may not count as its own start.
            if (!rest.empty() && rest.front() < 0.02) continue;
            // The new ray sees farther than the old one did, so its hits are cut where the old
            // horizon falls. After a hit at depth 4, that is at 6.
            std::vector<double> depths;
            for (const Intersection& hit : Hits_Of(*plain, {hits[i].point, ray.direction}))
                if (hit.depth > 0.01 && hit.depth < horizon - hits[i].depth) depths.push_back(hit.depth);
            ASSERT_THAT(depths, Depths_Are(rest, 10 * shape.accuracy)) << describe(ray) << " from hit " << i;
        }
    }
}

// Some shapes stop at their first hit when no CSG needs the rest.
TEST_P(ShapeProperties, OutsideCsgTheNearestHitIsTheSame) {
    const ObjectPtr alone = make_with("");
    // `make` has marked the object as a CSG member, which asks for all hits. Clearing the mark
    // lets the shape stop early, while `plain` still reports the full list.
    alone->type.clear(ObjectType::CsgMember);
    for (const Ray& ray : probing_rays()) {
        const std::vector<double> depths = Depths_Of(*plain, ray);
        const std::optional<Intersection> nearest = Nearest_Object_Hit(*alone, ray);
        // Equality is exact: stopping early may save work but must not change the arithmetic. A
        // miss counts as depth 0 on both sides.
        ASSERT_EQ(nearest ? nearest->depth : 0.0, depths.empty() ? 0.0 : depths.front()) << describe(ray);
    }
}

// The row's name becomes part of the test's name, so names must be unique and consist of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(, ShapeProperties, testing::ValuesIn(shapes), [](const auto& row) { return row.param.name; });

// Every shape, scattered at random over a plane.
void AllShapes::lay_out_all_shapes() {
    // The dice start from their seed, so both tests that call this get the same scene.
    Dice dice;
    std::ostringstream scene;
    for (const Shape& shape : shapes) {
        const Vector3 place = dice.within(3);
        // The clipping box gives shapes without bounds, such as the plane and the quadrics, a
        // finite piece to show. After scaling by 0.4 a piece fits a cube of half-width 0.76 before
        // it is turned and moved.
        scene << "object { " << shape.text << " clipped_by { box { -1.9, 1.9 } } scale 0.4 rotate "
              << dice.between(0, 90) << " translate <" << place.x << ", " << place.y << ", " << place.z << "> }\n";
    }
    parse(scene.str() + "plane { y, -4 }");
    // `parse` has bounding switched off while it reads the scene, so the tree is built here by
    // hand.
    Build_Scene_BBox_Tree(frame.object_list);
    ASSERT_TRUE(scene_tree.built);
}

TEST_F(AllShapes, TheTreeFindsWhatAPlainSearchFinds) {
    lay_out_all_shapes();
    Dice dice;
    for (int i = 0; i < 3000; ++i) {
        const Vector3 origin = dice.within(4);
        const Ray ray = Ray_From(origin, dice.within(2) - origin);
        Intersection searched;
        // The plain search offers the ray to each object in turn and keeps the nearest hit in
        // `searched`, which makes it the reference for the tree.
        for (const ObjectPtr& object : frame.object_list) Closer_Object_Hit(searched, *object, ray);
        Intersection found;
        Nearest_Hit_In_BBox_Tree(ray, found, false);
        ASSERT_EQ(found.object, searched.object) << describe(ray);
        // Exact, since the tree should choose which objects to test, not alter how a hit is
        // computed.
        ASSERT_EQ(found.depth, searched.depth) << describe(ray);
    }
}

// Once the pooled stacks and queues have grown to what the rays need, tracing them again takes nothing from the heap.
TEST_F(AllShapes, TracingARayAllocatesNothing) {
    if (!Heap_Calls_Are_Counted()) GTEST_SKIP() << "the heap is not watched in this build";
    lay_out_all_shapes();
    std::vector<Ray> rays;
    Dice dice;
    for (int i = 0; i < 2000; ++i) {
        const Vector3 origin = dice.within(4);
        rays.push_back(Ray_From(origin, dice.within(2) - origin));
    }
    // Runs through what is needed at a hit: search, normal, UV and inside test. The results go
    // into a sum, so the work cannot be dropped as unused and two passes can be compared.
    const auto trace_all = [&] {
        double sum = 0.0;
        // Taken by value, because the shadow flag is changed for each of the two searches.
        for (Ray ray : rays) {
            for (const bool shadow_ray : {false, true}) {
                ray.is_shadow_ray = shadow_ray;
                Intersection hit;
                if (!Nearest_Hit_In_BBox_Tree(ray, hit, shadow_ray)) continue;
                const Vector3 normal = Surface_Normal(hit);
                const UVVector uv = Surface_UV(hit);
                sum += normal.x + uv.u + (Inside_Scene_Object(hit.point - 0.01 * normal, *hit.object) ? 1.0 : 0.0);
            }
        }
        return sum;
    };
    // The first pass lets the pools grow; its allocations come before the counter is read.
    const double first = trace_all();
    const std::size_t calls_before = Heap_Calls();
    const double second = trace_all();
    EXPECT_EQ(Heap_Calls() - calls_before, 0U);
    // Equal sums show that nothing left over from the first pass affects the second. A NaN in
    // either would fail here as well, as it equals nothing.
    EXPECT_EQ(second, first);
}

}  // namespace
}  // namespace corvel::test
