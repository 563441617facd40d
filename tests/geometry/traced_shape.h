// Examines a shape written in the scene language through trace(), inside() and the extent functions.
#pragma once

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/messages.h"
#include "geometry/bounding_box.h"
#include "support/harness.h"

namespace corvel::test {

struct TestRay {
    Vector3 origin;
    Vector3 direction;
};

struct TracedHit {
    Vector3 point;
    Vector3 normal;  // zero for a miss

    // Tests the normal and not the point, since the origin is a valid place for a hit.
    explicit operator bool() const { return normal != Vector3{}; }
};

// Seventeen significant digits carry a double through the scene text without loss.
inline std::string Vector_Text(const Vector3& v) {
    return String_Printf("<%.17g, %.17g, %.17g>", v.x, v.y, v.z);
}

MATCHER_P4(Lies_At, x, y, z, tolerance, "") {
    *result_listener << "which is " << Vector_Text(arg);
    // The factor 1.0 turns whole-number arguments into doubles, which the braces would otherwise
    // refuse as narrowing.
    return Distance(arg, Vector3{1.0 * x, 1.0 * y, 1.0 * z}) <= tolerance;
}

// An object in the scene language with the files it reads and any text that must come before it.
// Each query parses a complete scene anew, so many rays or points should go into one call of hits
// or holds_each rather than into a loop over hit or holds.
struct TracedShape {
    std::string text;
    Files files{};
    std::string preamble{};

    std::vector<TracedHit> hits(const std::vector<TestRay>& rays) const {
        std::string script;
        for (const TestRay& ray : rays) {
            // Prints two vectors for a ray, first the point and then the normal that trace has
            // stored in N. That order is what the indices 2 * i and 2 * i + 1 rely on.
            script +=
                "Show(trace(Shape, " + Vector_Text(ray.origin) + ", " + Vector_Text(ray.direction) + ", N)) Show(N)\n";
        }
        const std::vector<Vector3> shown = run(script, 2 * rays.size());
        std::vector<TracedHit> result;
        for (std::size_t i = 0; i < rays.size(); ++i) result.push_back({shown[2 * i], shown[2 * i + 1]});
        return result;
    }

    TracedHit hit(const Vector3& origin, const Vector3& direction) const { return hits({{origin, direction}}).front(); }

    std::vector<bool> holds_each(const std::vector<Vector3>& points) const {
        std::string script;
        // Show prints vectors, so the number from inside() is carried in the x component.
        for (const Vector3& point : points) script += "Show(x * inside(Shape, " + Vector_Text(point) + "))\n";
        std::vector<bool> result;
        for (const Vector3& answer : run(script, points.size())) result.push_back(answer.x != 0.0);
        return result;
    }

    bool holds(const Vector3& point) const { return holds_each({point}).front(); }

    Extent extent() const {
        const std::vector<Vector3> corners = run("Show(min_extent(Shape)) Show(max_extent(Shape))", 2);
        return {corners[0], corners[1]};
    }

private:
    // Wraps the script in a scene and reads count vectors back from the debug stream in the order
    // of the Show calls. A preamble that printed to that stream itself would upset the reading.
    std::vector<Vector3> run(const std::string& script, std::size_t count) const {
        // Shape is declared ahead of the version line, so that line doesn't govern how the shape
        // is parsed. N has to exist before trace can store into it, and the closing sphere gives
        // the scene an object.
        const RunResult result = Parse(preamble + "\n#declare Shape = " + text + R"(
            #version 3.5;
            #declare N = <0, 0, 0>;
            #macro Show(V) #debug concat(vstr(3, V, " ", 0, 14), "\n") #end
            )" + script + "sphere { 0, 1 }",
                                       files);
        EXPECT_THAT(result, Succeeds());
        // Sized in advance, so callers can index the result even after a failed run, as the
        // expectations here don't stop the test.
        std::vector<Vector3> shown(count);
        std::istringstream output(result.debug);
        for (Vector3& v : shown) output >> v.x >> v.y >> v.z;
        EXPECT_FALSE(output.fail()) << result.debug;
        return shown;
    }
};

// The same on every run and platform.
inline std::vector<Vector3> Scattered_Points(const Extent& within, int count, unsigned seed = 1) {
    std::mt19937 random(seed);
    // The standard fixes the output of mt19937 but not that of its distributions, hence the
    // division by hand. It gives values from 0 up to but not including 1.
    const auto fraction = [&random] { return static_cast<double>(random()) / 0x1p32; };
    std::vector<Vector3> points(count);
    for (Vector3& point : points)
        point = within.lower + Vector3{fraction(), fraction(), fraction()} * (within.upper - within.lower);
    return points;
}

// Rays from all sides at points of the extent.
inline std::vector<TestRay> Rays_Into(const Extent& extent, int count) {
    const std::vector<Vector3> targets = Scattered_Points(extent, count);
    // A seed of its own keeps the directions from repeating the fractions that placed the targets.
    const std::vector<Vector3> directions = Scattered_Points({Uniform_Vector(-1.0), Uniform_Vector(1.0)}, count, 2);
    // Twice the diagonal is farther than any two points of the extent lie apart, so each ray
    // starts outside it.
    const double distance = 2.0 * Distance(extent.lower, extent.upper);
    std::vector<TestRay> rays;
    for (int i = 0; i < count; ++i)
        rays.push_back({targets[i] - distance * Normalised(directions[i]), Normalised(directions[i])});
    return rays;
}

// Rays that graze either surface prove nothing and are passed over.
inline void Expect_Same_Surface(const TracedShape& shape, const TracedShape& twin, double tolerance,
                                double normal_tolerance) {
    SCOPED_TRACE(shape.text);
    // Aimed by the twin's extent, so the shape under test has no say in where it is examined.
    const std::vector<TestRay> rays = Rays_Into(twin.extent(), 300);
    const std::vector<TracedHit> found = shape.hits(rays);
    const std::vector<TracedHit> expected = twin.hits(rays);
    int compared = 0;
    int wrong = 0;
    for (std::size_t i = 0; i < rays.size(); ++i) {
        const auto grazes = [&](const TracedHit& hit) {
            // A cosine below 0.25 means less than about 14.5 degrees between ray and surface,
            // where a tiny shift of the surface moves the hit a long way.
            return hit && std::abs(Dot(hit.normal, rays[i].direction)) < 0.25;
        };
        if (grazes(found[i]) || grazes(expected[i])) continue;
        // Counts only rays that hit the twin, so that the final check can't be met by misses
        // agreeing with each other.
        compared += expected[i] ? 1 : 0;
        // A hit against a miss fails on the normals, as one of them is zero and the other is not.
        if (Distance(found[i].point, expected[i].point) <= tolerance &&
            Distance(found[i].normal, expected[i].normal) <= normal_tolerance)
            continue;
        // Only the first three differences are described, while the total is checked after the
        // loop.
        if (++wrong <= 3) {
            ADD_FAILURE() << "ray " << i << " hits " << Vector_Text(found[i].point) << Vector_Text(found[i].normal)
                          << " and not " << Vector_Text(expected[i].point) << Vector_Text(expected[i].normal);
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(compared, 20);
}

// Compares the insides as well, because a solid and its inverse share one surface and rays alone
// can't tell them apart.
inline void Expect_Same_Solid(const TracedShape& shape, const TracedShape& twin, double tolerance,
                              double normal_tolerance) {
    Expect_Same_Surface(shape, twin, tolerance, normal_tolerance);
    const std::vector<Vector3> points = Scattered_Points(twin.extent(), 300);
    EXPECT_EQ(shape.holds_each(points), twin.holds_each(points)) << shape.text;
}

// A scene that shows the square from (0, 0) to (1, 1) head on, in the plain colours of its pigments.
inline std::string Unit_Square_View(const std::string& objects) {
    // The defaults come before the objects because #default affects only what is parsed after it.
    // Full ambient and no diffuse light make the colours independent of any lamp.
    return "camera { orthographic location <0.5, 0.5, -10> right x up y } #default { finish { ambient 1 diffuse 0 } "
           "}\n" +
           objects;
}

}  // namespace corvel::test
