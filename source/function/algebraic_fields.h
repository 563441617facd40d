// Internal functions that are polynomials. Each is scaled by `strength` and clamped, so that an isosurface of it keeps
// a modest gradient. Scenes depend on the formulas exactly as they are, including where they depart from the textbook.
#pragma once

#include <cmath>
#include <numbers>

#include "math/numeric.h"

namespace corvel::fields {

// NaN gives the lower limit.
inline double clamped(double value, double limit = 10.0) {
    // The negated comparison is what catches NaN, for which every ordered comparison is false.
    // Written as value < -limit, the test would let NaN through here and at the next line as well.
    if (!(value >= -limit)) value = -limit;
    return value >= limit ? limit : value;
}

inline double cube(double v) {
    return v * v * v;
}

inline double fourth(double v) {
    return Square(v * v);
}

// Curves in the x-y plane, which a scene extrudes along z or revolves about the y axis.

inline double mirrored_loop_curve(double x, double y, double strength, double limit) {
    // The two minus signs cancel for ordinary values, since the limits are symmetric. NaN is the
    // exception: clamped turns it into -limit, and the outer sign makes that +limit. Taking |x|
    // makes both halves alike, so x = 0.5 and x = -0.5 with y = 0 both give -0.125 at strength 1.
    return -clamped(-strength * (cube(std::abs(x)) - x * x + y * y), limit);
}

// Zero at (0, 1), since 1 - 2 + 1 = 0, and positive at (1, 1), where the bracket is 2 - 3 + 1 - 2
// + 1 = -1.
inline double tacnode_curve(double x, double y, double strength, double limit) {
    return clamped(-strength * (2 * fourth(x) - 3 * x * x * y + fourth(y) - 2 * cube(y) + y * y), limit);
}

// The bracket equals (x^2 - y)^2 - x(1 - x)y^2, so the curve exists only for x from 0 to 1. It
// passes through the origin and (1, 1).
inline double beak_curve(double x, double y, double strength, double limit) {
    return clamped(-strength * (y * y + x * x * (x * x + y * y) - 2 * x * x * y - x * y * y), limit);
}

// The bracket is (x^2 + y^2)^2 + 3x^2 y - y^3. In polar form that is r = -sin(3 * angle), three
// leaves that reach a distance of 1 from the origin, one of them at (0, 1).
inline double three_leaf_curve(double x, double y, double strength, double limit) {
    return clamped(-strength * (fourth(x) + 3 * x * x * y + 2 * x * x * y * y + fourth(y) - cube(y)), limit);
}

// From here on the curves take no limit of their own and use the default of 10. The zeros on the
// axes, besides the origin, are x = a or -a and y = b or -b.
inline double diabolo_curve(double x, double y, double strength, double a, double b) {
    return clamped(-strength * (x * x * (x * x - a * a) - y * y * (y * y - b * b)));
}

// The same polynomial as leaf with z = 0, but with the opposite sign, so the two cannot stand in
// for each other without negating the strength.
inline double leaf_curve(double x, double y, double strength, double a, double b) {
    return clamped(-strength * (y * y * ((b - 4 * a) * x + 1) + x * x * (b + 1)));
}

// The x^2 term is weighted a * b^3 here and a^2 * b^2 in twin_horns. For a = 2 and b = 3 that is
// 54 against 36; they agree when a equals b.
inline double twin_horn_curve(double x, double y, double strength, double a, double b) {
    return clamped(-strength * (y * y - b * b * fourth(x) + a * cube(b) * x * x));
}

// On the x axis the bracket is b^2 x^2 (x^2 - a^2), so the curve crosses at the origin and ends at
// x = a and x = -a, while b sets its height.
inline double figure_eight_curve(double x, double y, double strength, double a, double b) {
    return clamped(-strength * (y * y - a * a * b * b * x * x + b * b * fourth(x)));
}

inline double pear_curve(double x, double y, double strength, double a, double b, double c) {
    return clamped(-strength * (y * y - a * c * c * cube(x) - b * c * c * fourth(x)));
}

// ribbon_loop is this curve with y^2 + z^2 in place of y^2, with the same sign. The loop closes at
// x = 0 and x = -a.
inline double ribbon_loop_curve(double x, double y, double strength, double a, double b, double c) {
    return clamped(-strength * (y * y * (b - x) - a * c * c * x * x - c * c * cube(x)));
}

// Zero where y = b / (x^2 + a^2): with a = b = 1 the curve is 1 high at x = 0 and 0.5 high at x =
// 1.
inline double bell_curve(double x, double y, double strength, double a, double b) {
    return clamped(-strength * ((x * x + a * a) * y - b));
}

// Surfaces.

inline double cocked_hat(double x, double y, double z, double strength, double size) {
    // x and z enter only through r2, which makes the surface round about the y axis. With size 1
    // it meets that axis at y = 1/3 and y = 1.
    const double r2 = x * x + z * z;
    return clamped(strength * ((size * size - r2) * y * y - Square(r2 + 2 * size * y - size * size)));
}

inline double dimpled_ring(double x, double y, double z, double strength, double size) {
    return clamped(-strength * (Square(x * x + y * y + z * z) - size * y * (x * x + z * z)));
}

// Strength and scale only multiply the result, so nothing but their product matters. On the z axis
// the sum a + b + d shrinks to 8z^3 (2 - 3z)^3, which puts the surface there at z = 0 and z = 2/3.
inline double folded_sextic(double x, double y, double z, double strength, double scale) {
    constexpr double s = std::numbers::sqrt2;
    const double x2 = x * x, y2 = y * y, z2 = z * z;
    const double l = x2 + y2;
    const double w = 1 - z;
    const double a = (108 * s * x * z * (x2 - 3 * y2) - 72 * z2 * l - 81 * l * l + 4 * z2 * z2) * (9 * l - 2 * z2);
    const double b = 12 * z * w * (4 * z2 * z2 + 36 * s * y * z * (y2 - 3 * x2) + 27 * l * l - 24 * z2 * l);
    const double d = 64 * z * z2 * cube(w) - 48 * z2 * w * w * (2 * z2 + 3 * l);
    return clamped(strength * scale * (a + b + d));
}

inline double cross_valley(double x, double y, double z, double strength) {
    return clamped(strength * (x * x * z * z - y));
}

inline double cubic_terrace(double x, double y, double z, double strength) {
    return clamped(-strength * (cube(x) - cube(y) - z));
}

// On the x and y axes the bracket becomes x^2 - x^4 or y^2 - y^4, so the surface meets both at 1
// and -1.
inline double pinched_pad(double x, double y, double z, double strength) {
    const double x2 = x * x, y2 = y * y, z2 = z * z;
    return clamped(strength * (x2 + x2 * z2 - z2 * z2 - 2 * x2 * z + 2 * cube(z) - z2 - Square(x2 - z) - y2 * y2 -
                               2 * x2 * y2 - y2 * z2 + y2 * (2 * z + 1)));
}

// The 0.36 weighs x^2 alone, so x and z are not interchangeable: the bracket is 0 at (0.6, 0, 0)
// but 0.1296 at (0, 0, 0.6).
inline double diabolo(double x, double y, double z, double strength) {
    return clamped(-strength * (x * x * (x * x + 2 * z * z) - 0.36 * x * x - fourth(y) + fourth(z) + 0.25 * y * y));
}

inline double lopsided_ring(double x, double y, double z, double strength, double a, double b, double c, double d,
                            double inversion) {
    const double x2 = x * x, y2 = y * y, z2 = z * z;
    const double g = b * b, h = d * d, t = a * a, o = inversion * inversion;
    const double v = d * y;
    const double w = v + c * x;
    const double m = g - h - Square(c + a);
    const double r = g - h - Square(c - a);
    const double t1 = o * (2 * (x2 + y2 + z2) * ((g + t - c * c - h) * (2 * w - o) - 4 * g * v) +
                           o * (4 * (w * (w - o) + y2 * t) + o * o));
    // Together t2 and t3 are m * r * (x^2 + y^2 + z^2)^2. With an inversion of 0, t1 vanishes and
    // only this product is left; the sign of the inversion never matters because it is squared.
    const double t2 = 2 * (z2 * (x2 + y2) + x2 * y2) * r * m;
    const double t3 = m * r * (x2 * x2 + y2 * y2 + z2 * z2);
    return clamped(-strength * (t1 + t2 + t3));
}

inline double folded_saddle(double x, double y, double z, double strength) {
    // Keeps the divisions below away from zero. Any z between -0.2 and 0.2 is replaced by +0.2,
    // even a negative one, whereas -0.3 is used as it is.
    const double divisor = std::abs(z) >= 0.2 ? z : 0.2;
    const double d = y * y - x * x;
    // The fraction has to stay in floating point, since 2 / 9 in integers is 0 and would remove
    // the z term.
    const double f = d / (2 * divisor) + 2.0 / 9.0 * (z * z);
    return clamped(-strength * (cube(f) - 6 * Square(d / (4 * divisor))));
}

inline double leaf(double x, double y, double z, double strength, double a, double b) {
    return clamped(strength * (((b - 4 * a) * x + 1) * (y * y + z * z) + x * x * (b + 1)));
}

// A cross-section has the squared radius 0.5 * x^4 * (x + 1): a point at x = -1 and at x = 0,
// radius 1 at x = 1, and growing without bound beyond.
inline double falling_drop(double x, double y, double z, double strength) {
    return clamped(strength * (0.5 * fourth(x) * (x + 1) - (y * y + z * z)));
}

// The odd power of z makes top and bottom differ. (0, 1, 1) lies on the surface, since 1 - 1 = 0,
// while at (0, 1, -1) the bracket is 2.
inline double heart(double x, double y, double z, double strength) {
    return clamped(-strength * (cube(y * y + z * z + 2 * x * x - 1) - 0.1 * x * x * cube(z) - y * y * cube(z)));
}

// The second term cannot be negative, so the surface stays within x^2 + y^2 + z^2 <= 13. One of
// its points is (0, 0, 1), where -6912 + 6912 = 0.
inline double creased_sextic(double x, double y, double z, double strength) {
    const double x2 = x * x, y2 = y * y, z2 = z * z;
    return clamped(-strength * (4 * cube(x2 + y2 + z2 - 13) + 27 * Square(y2 + 3 * x2 - 4 * z2 - 12)));
}

// This is quartic_ring with z^2 replaced by -z^2 throughout. bent_tube is close to it with a plain
// z, but has half the weight on its terms in l + m and on its y^2 * (l - m).
inline double bent_tubes(double x, double y, double z, double strength, double major, double minor) {
    const double x2 = x * x, y2 = y * y, z2 = z * z;
    const double l = major * major, m = minor * minor, o = l + m;
    return clamped(-strength * (x2 * (x2 + 2 * y2) - 2 * x2 * z2 - 2 * x2 * o + y2 * y2 - 2 * y2 * z2 +
                                z2 * (z2 + 2 * o) + Square(l - m) + 2 * y2 * (l - m)));
}

inline double twin_horns(double x, double y, double z, double strength, double a, double b) {
    return clamped(-strength * (y * y + z * z - b * b * fourth(x) + a * a * b * b * x * x));
}

// The term 16 * x * z * g changes sign when x or z alone is mirrored, so only mirroring both
// together leaves the value as it was.
inline double one_sided_bottle(double x, double y, double z, double strength) {
    const double r2 = x * x + y * y + z * z;
    const double g = r2 - 2 * y - 1;
    return clamped(-strength * ((g * g - 8 * z * z) * (r2 + 2 * y - 1) + 16 * x * z * g));
}

// At (1, 1, 0), and wherever two coordinates are 1 or -1 and the third is 0, both the bracket and
// its slope are zero, so sheets meet there in a point.
inline double nodal_quartic(double x, double y, double z, double strength) {
    const double x2 = x * x, y2 = y * y, z2 = z * z;
    return clamped(-strength * (x2 * x2 + y2 * y2 + z2 * z2 - x2 - y2 - z2 - x2 * y2 - x2 * z2 - y2 * z2 + 1));
}

inline double tetrahedral_quartic(double x, double y, double z, double strength, double a, double b, double c) {
    const double x2 = x * x, y2 = y * y, z2 = z * z;
    return clamped(-strength * (b * (z2 * (x2 + y2) + x2 * y2) + a * (x2 + y2 + z2) + c * x * y * z + x2 * x2 +
                                y2 * y2 + z2 * z2 - 1));
}

inline double hourglass(double x, double y, double z, double strength) {
    return clamped(-strength * (fourth(x) - x * x + y * y + z * z));
}

inline double twin_wedge(double x, double y, double z, double strength) {
    return clamped(-strength * (4 * x * x * (x * x + y * y + z * z) - y * y * (1 - y * y - z * z)));
}

// The unused x keeps the parameter list like that of its neighbours. The surface is the same in
// every plane across x, with a loop through (y, z) = (3, 3), where 27 + 27 - 54 = 0.
inline double looped_sheet(double /*x*/, double y, double z, double strength) {
    return clamped(-strength * (cube(z) + cube(y) - 6 * y * z));
}

// With c = 4 the x axis is met where (x^2 - a^2)^2 = b^2. For a = 2 and b = 1 that is x^2 = 3 and
// x^2 = 5.
inline double oval_ring(double x, double y, double z, double strength, double a, double b, double c) {
    const double h = x * x + y * y + z * z + a * a;
    return clamped(-strength * (h * h - c * a * a * (x * x + z * z) - b * b));
}

inline double bowl(double x, double y, double z, double strength) {
    return clamped(-strength * (x * x - y + z * z));
}

inline double bent_tube(double x, double y, double z, double strength, double major, double minor) {
    const double x2 = x * x, y2 = y * y;
    const double l = major * major, m = minor * minor;
    return clamped(-strength * (x2 * (x2 + 2 * y2) - 2 * x2 * z - x2 * (l + m) + y2 * y2 - 2 * y2 * z +
                                (l - m) * (y2 + l - m) + z * (l + m) + z * z));
}

inline double tooth(double x, double y, double z, double strength) {
    return clamped(strength * (fourth(x) + fourth(y) + fourth(z) - (x * x + y * y + z * z)));
}

// Negated outside as well as inside, like mirrored_loop_curve, so NaN gives +10 here.
inline double pear(double x, double y, double z, double strength) {
    return -clamped(-strength * (fourth(x) - cube(x) + y * y + z * z));
}

inline double square_bowl(double x, double y, double z, double strength) {
    return clamped(-strength * (fourth(z) + fourth(x) - y));
}

inline double square_saddle(double x, double y, double z, double strength) {
    return clamped(-strength * (fourth(x) - fourth(z) - y));
}

// The squared radius is radius^2 * length^2 / (length^2 + y^2): the full radius at y = 0, about
// 0.71 of it at y = length.
inline double bulging_rod(double x, double y, double z, double strength, double radius, double length) {
    return clamped(-strength * ((x * x + z * z) * (length * length + y * y) - radius * radius * length * length));
}

// Only x * y * z can be negative, so apart from the coordinate axes the surface lies where that
// product is below zero, for instance at x = y = z = -1/3.
inline double four_lobes(double x, double y, double z, double strength) {
    return clamped(-strength * (z * z * (x * x + y * y) + x * y * z + x * x * y * y));
}

inline double ribbon_loop(double x, double y, double z, double strength, double a, double b, double c) {
    return clamped(-strength * ((y * y + z * z) * (b - x) - a * c * c * x * x - c * c * cube(x)));
}

inline double quartic_ring(double x, double y, double z, double strength, double major, double minor) {
    const double x2 = x * x, y2 = y * y, z2 = z * z;
    const double l = major * major, m = minor * minor, o = l + m;
    return clamped(-strength * (x2 * (x2 + 2 * (y2 + z2)) + z2 * (z2 + 2 * y2) + y2 * y2 - 2 * x2 * o +
                                2 * y2 * (l - m) - 2 * z2 * o + Square(l - m)));
}

// On the x axis the bracket is 4x^4 - 20x^2 + 17, with roots near 1.04 and 1.98, one for each
// shell.
inline double nested_shells(double x, double y, double z, double strength) {
    const double d = y * y + z * z, x2 = x * x;
    return clamped(-strength * (4 * (d * d + x2 * x2) + 17 * x2 * d - 20 * (x2 + d) + 17));
}

inline double pinched_sheet(double x, double y, double z, double strength) {
    return clamped(-strength * (x * x - y * z * z));
}

// Zero where y = width / (x^2 + z^2 + width), so the top is at 1 whatever the width, and half that
// height is reached where x^2 + z^2 = width.
inline double bell(double x, double y, double z, double strength, double width) {
    return clamped(-strength * ((x * x + z * z) * y + (y - 1) * width));
}

}  // namespace corvel::fields
