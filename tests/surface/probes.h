// Ways to measure a surface from outside, through scene text alone.
#pragma once

#include <string>
#include <vector>

#include "math/colour.h"
#include "math/vector.h"
#include "support/harness.h"

namespace corvel::test {

// Declarations that precede the surface, and the files and options they need.
struct Setting {
    std::string prelude{};
    Files files{};
    std::string options{};
};

// The inside of `pigment {}`, evaluated by a function: all five channels, unclipped.
std::vector<Colour> Pigment_At(const std::string& body, const std::vector<Vector3>& points,
                               const Setting& setting = {});
Colour Pigment_At(const std::string& body, const Vector3& point, const Setting& setting = {});

// The inside of `pattern {}`.
double Pattern_At(const std::string& body, const Vector3& point, const Setting& setting = {});

// The plane z = 0 with these modifiers, seen from -z at (x, y), with a default finish that shows the bare pigment.
RunResult Wall(const std::string& modifiers, double x = 0.25, double y = 0.25, const Setting& setting = {});

// The shading normal of that wall, (0, 0, -1) when smooth, worked out from how three lights fall on it.
Vector3 Normal_At(const std::string& body, double x = 0.25, double y = 0.25, const Setting& setting = {});

MATCHER_P2(Is_Near, expected, tolerance, "") {
    *result_listener << "which is <" << arg.x << ", " << arg.y << ", " << arg.z << ">";
    return Distance(arg, expected) <= tolerance;
}

}  // namespace corvel::test
