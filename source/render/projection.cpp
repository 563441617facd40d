/*
 * Turns a picture position into a line of sight, by a formula for each camera type.
 * Make_Projection runs first and brings the camera's axes, angles and proportions into the form
 * that the type's formula expects; Project then centres the position and picks the formula. The
 * two switches therefore belong together: a change to a type's scaling in one must be matched in
 * the other. Stereo types move the origin sideways by the signed `side` and turn the direction to
 * suit.
 */
#include "render/projection.h"

#include <algorithm>
#include <cmath>

#include "base/messages.h"
#include "math/numeric.h"
#include "math/transform.h"

namespace corvel {

namespace {

// In this file (u, v) is the position from the middle of the picture, each from -0.5 to 0.5.

LineOfSight perspective(const Projection& p, double u, double v, double side) {
    // What is added to the origin is taken from the direction, so the rays of both eyes for one
    // position cross in the picture plane, at location + direction + u * right + v * up.
    const Vector3 eye = side * p.half_base;
    return {p.location + eye, p.direction - eye + u * p.right + v * p.up, {u, v}};
}

// The position moves the origin instead of the direction, so all rays of one eye are parallel.
LineOfSight orthographic(const Projection& p, double u, double v, double side) {
    const Vector3 eye = side * p.half_base;
    return {p.location + eye + u * p.right + v * p.up, p.direction - eye, {u, v}};
}

// The angle of (x, y) about the origin, from -90 to 270 degrees.
double polar_angle(double x, double y, double radius) {
    // At the centre the angle is undefined and the quotient would be 0 / 0.
    if (radius == 0.0) return 0.0;
    const double angle = Safe_Asin(y / radius);
    // The arcsine covers only the right half, so the left half is mirrored: (-1, -1) gives -45
    // degrees, which becomes 180 + 45 = 225.
    return x >= 0.0 ? angle : pi - angle;
}

// `away` is the angle from the viewing direction and `around` the way it leans, 0 being towards
// `right`. The axes must be equally long, or the angles come out distorted.
LineOfSight off_axis(const Projection& p, double around, double away) {
    const Vector3 sideways = std::cos(around) * p.right + std::sin(around) * p.up;
    return {p.location, std::cos(away) * p.direction + std::sin(away) * sideways, {around, away}};
}

std::optional<LineOfSight> fisheye(const Projection& p, double u, double v, double side) {
    // The image circle has radius 1 and touches the picture's top and bottom. In a picture wider
    // than high, x passes 1 at the sides, and those positions get no ray.
    const double x = 2.0 * u * p.ratio;
    const double y = 2.0 * v;
    const double radius = std::sqrt(x * x + y * y);
    if (radius > 1.0) return std::nullopt;

    const double away = radius * p.angle / 2.0;
    LineOfSight sight = off_axis(p, polar_angle(x, y, radius), away);

    // Seen along the base the eyes would hide one another, so they draw together and meet at 90 degrees.
    const Vector3 eye = side * std::cos(std::min(away, half_pi)) * p.half_base;
    sight.origin += eye;
    sight.direction -= eye;
    return sight;
}

// The dome's picture is a circle whose lower part is cut off, which makes it wider than high.
std::optional<LineOfSight> omnimax(const Projection& p, double u, double v) {
    constexpr double dome_ratio = 1.283458;
    constexpr double dome_height = 0.7791450908405262;

    double x = 2.0 * u;
    double y = 2.0 * v;
    // A narrow picture fits the circle to its width. Wider ones keep the circle's top at the upper
    // edge: at a ratio of 1.25 the lower edge lies at 1 - 2 / 1.25 = -0.6. Beyond `dome_ratio` the
    // height is fixed and the sides run past the circle. As dome_height is 1 / dome_ratio, the
    // last two cases agree where they meet.
    if (p.ratio <= 1.0) {
        y /= p.ratio;
    } else if (p.ratio <= dome_ratio) {
        y = (y - 1.0) / p.ratio + 1.0;
    } else {
        x *= p.ratio * dome_height;
        y = (y - 1.0) * dome_height + 1.0;
    }
    const double r = std::sqrt(x * x + y * y);
    if (r > 1.0) return std::nullopt;

    const double around = polar_angle(x, y, r);
    // The angle grows a little unevenly with the radius and reaches about 1.5736 radians, just
    // over 90 degrees, at the circle's edge.
    const double away = r * (1.411269 + r * r * (-0.09439 + r * r * 0.25674));
    // Compares the upward part of the direction with its forward part. Straight below the centre
    // the cut falls at 45 degrees: at 60 degrees -0.866 is less than -0.5, and the position is
    // dropped.
    const bool below_rim = std::sin(away) * std::sin(around) < -std::cos(away);
    if (below_rim) return std::nullopt;
    return off_axis(p, around, away);
}

LineOfSight ultra_wide_angle(const Projection& p, double u, double v) {
    const double a = u * p.angle;
    const double b = v * p.ratio * p.angle;
    return {p.location, std::cos(a) * std::cos(b) * p.direction + std::sin(b) * p.up + std::sin(a) * p.right, {a, b}};
}

// The viewer turns to face each column, so the eyes are always abreast of the line of sight.
Vector3 orbiting_eye(const Projection& p, const Vector3& direction, double side) {
    // The cross product points sideways, and the sign of `orbit_radius` makes that the camera's
    // right in either handedness. Looking straight along `up` there is no sideways direction, and
    // the eye falls back to the location.
    return p.location + side * p.orbit_radius * Normalised_Or(Cross(p.up, direction), {});
}

std::optional<LineOfSight> ultra_wide_angle_2(const Projection& p, double u, double v, double side) {
    const double a = u * p.angle - side * p.half_base_angle;
    const double elevation = v * p.ratio * p.angle;
    // At the poles `level` would be zero or negative, and the azimuth is divided by it.
    if (std::abs(elevation) >= half_pi) return std::nullopt;

    // Dividing by the cosine alone would widen the azimuth quickly towards the poles; the easing
    // holds it back. At 60 degrees it is 0.875 and `level` is 0.5, so the azimuth is 1.75 times
    // `a` and the squeeze is its inverse, about 0.571.
    const double easing = 1.0 - Square(std::sin(1.5 * elevation)) / 8.0;
    const double level = std::cos(elevation);
    const double azimuth = easing * a / level;
    const Vector3 direction =
        level * (std::cos(azimuth) * p.direction + std::sin(azimuth) * p.right) + std::sin(elevation) * p.up;
    return LineOfSight{orbiting_eye(p, direction, side), direction, {easing * a, elevation}, level / easing};
}

LineOfSight panoramic(const Projection& p, double u, double v) {
    constexpr double vertical_slope = 2e10;
    // The azimuth is measured from `right`: the left edge gives 180 degrees, the middle 90, along
    // `direction`, and the right edge 0.
    const double azimuth = (0.5 - u) * pi;
    const double elevation = v * pi;
    // The tangent has no finite value at 90 degrees, so a steep slope with the elevation's sign
    // takes its place at the upper and lower edges.
    const bool vertical = std::abs(half_pi - std::abs(elevation)) < epsilon;
    const double slope = vertical ? std::copysign(vertical_slope, elevation) : std::tan(elevation);
    return {
        p.location, std::cos(azimuth) * p.right + std::sin(azimuth) * p.direction + slope * p.up, {azimuth, elevation}};
}

// With `from_axis` the height lifts the origin and the rays stay level; otherwise all rays leave
// the location and the height tilts them.
LineOfSight upright_cylinder(const Projection& p, double azimuth, double height, bool from_axis) {
    LineOfSight sight{p.location, std::cos(azimuth) * p.direction + std::sin(azimuth) * p.right, {azimuth, height}};
    (from_axis ? sight.origin : sight.direction) += height * p.up;
    return sight;
}

// The same with the axis along `right`: the angle runs vertically and the distance sideways.
LineOfSight lying_cylinder(const Projection& p, double along, double elevation, bool from_axis) {
    LineOfSight sight{p.location, std::cos(elevation) * p.direction + std::sin(elevation) * p.up, {along, elevation}};
    (from_axis ? sight.origin : sight.direction) += along * p.right;
    return sight;
}

LineOfSight stereo_cylinder(const Projection& p, double u, double v, double side) {
    LineOfSight sight = upright_cylinder(p, u * p.angle - side * p.half_base_angle, v * p.ratio * p.angle, false);
    // The eye's place depends on the direction, which must be complete by now.
    sight.origin = orbiting_eye(p, sight.direction, side);
    return sight;
}

LineOfSight spherical(const Projection& p, double u, double v) {
    const double azimuth = u * p.angle;
    const double elevation = v * p.vertical_angle;
    // Raising comes before turning. In the other order the tilt would be about a `right` that no
    // longer lies square to the view.
    const Vector3 raised = Transform_Direction(p.direction, Make_Axis_Rotation_Transform(p.right, -elevation));
    return {p.location, Transform_Direction(raised, Make_Axis_Rotation_Transform(p.up, azimuth)), {azimuth, elevation}};
}

void set_axis_lengths(Projection& p, double length) {
    for (Vector3* axis : {&p.direction, &p.right, &p.up}) *axis = Normalised(*axis) * length;
}

}  // namespace

Projection Make_Projection(const Camera& camera) {
    // Measured before any rescaling, since the ratios and angles below come from the camera's own
    // lengths.
    const double width = Length(camera.right);
    const double height = Length(camera.up);
    const double distance = Length(camera.direction);
    const double half_base = 0.5 * camera.stereo_base;
    // The triple product's sign tells the handedness: up (0, 1, 0) and direction (0, 0, 1) cross
    // to (1, 0, 0), so a `right` of (-1, 0, 0) is mirrored.
    const bool mirrored = Dot(Cross(camera.up, camera.direction), camera.right) < 0.0;

    Projection p{.type = camera.type,
                 .location = camera.location,
                 .direction = camera.direction,
                 .right = camera.right,
                 .up = camera.up,
                 .angle = Radians(camera.angle),
                 .half_base = half_base * Normalised(camera.right),
                 .half_base_angle = half_base / distance,
                 .orbit_radius = mirrored ? -half_base : half_base};

    // Types that return here keep their axes or set their own lengths; those that break get unit
    // axes below.
    switch (camera.type) {
        case CameraType::Perspective:
        case CameraType::Orthographic:
        case CameraType::Panoramic: return p;
        case CameraType::Spherical:
            p.angle = Radians(camera.horizontal_angle);
            p.vertical_angle = Radians(camera.vertical_angle);
            return p;
        case CameraType::Fisheye:
            p.ratio = width / height;
            // Widens the base slightly, by about 1.0017 at an angle of 0.1. Without a base the
            // quotient would be 0 / 0, hence the condition.
            if (camera.is_stereoscopic()) p.half_base *= p.half_base_angle / std::sin(p.half_base_angle);
            // Equal axes keep the angles true, and the original distance keeps the point where the
            // eyes' rays converge.
            set_axis_lengths(p, distance);
            return p;
        case CameraType::Omnimax: p.ratio = width / height; break;
        case CameraType::UltraWideAngle: p.ratio = height / width; break;
        case CameraType::UltraWideAngle2:
        case CameraType::Cylinder5:
            p.ratio = height / width;
            // The width is taken as an arc at the viewing distance: 2 over 1 gives 2 radians.
            // Multiplied by the ratio, it becomes height / distance.
            p.angle = width / distance;
            break;
        case CameraType::Cylinder1:
        // With unit axes, `v` times this is a height in units of the cylinder's radius.
        case CameraType::Cylinder3: p.ratio = height; break;
        case CameraType::Cylinder2:
        case CameraType::Cylinder4: p.ratio = width; break;
    }
    set_axis_lengths(p, 1.0);
    return p;
}

std::optional<LineOfSight> Project(const Projection& p, const UVVector& position, double side) {
    const double u = position.u - 0.5;
    const double v = position.v - 0.5;
    switch (p.type) {
        case CameraType::Perspective: return perspective(p, u, v, side);
        case CameraType::Orthographic: return orthographic(p, u, v, side);
        case CameraType::Fisheye: return fisheye(p, u, v, side);
        case CameraType::UltraWideAngle: return ultra_wide_angle(p, u, v);
        case CameraType::UltraWideAngle2: return ultra_wide_angle_2(p, u, v, side);
        case CameraType::Omnimax: return omnimax(p, u, v);
        case CameraType::Panoramic: return panoramic(p, u, v);
        case CameraType::Cylinder1: return upright_cylinder(p, u * p.angle, v * p.ratio, false);
        case CameraType::Cylinder2: return lying_cylinder(p, u * p.ratio, v * p.angle, false);
        case CameraType::Cylinder3: return upright_cylinder(p, u * p.angle, v * p.ratio, true);
        case CameraType::Cylinder4: return lying_cylinder(p, u * p.ratio, v * p.angle, true);
        case CameraType::Cylinder5: return stereo_cylinder(p, u, v, side);
        case CameraType::Spherical: return spherical(p, u, v);
    }
    // Each listed type has returned by now, so only a value outside them arrives here.
    Report_Error("Unknown camera type in create_ray().");
}

}  // namespace corvel
