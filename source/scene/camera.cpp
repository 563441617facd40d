/*
 * Moves a camera by a transform and fits it to its stereo window, in place; both rescale the
 * stereo base, so each call builds on the values the last one left.
 */
#include "scene/camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "math/numeric.h"

namespace corvel {

namespace {

// A comfortable base, as a share of the diagonal of the largest square that fits the stereo window.
constexpr double default_base_share = 0.0325;

}  // namespace

bool Camera::is_stereoscopic() const {
    return std::abs(stereo_base) > epsilon;
}

void Transform_Camera(Camera& camera, const Transform& transform) {
    camera.location = Transform_Point(camera.location, transform);
    camera.direction = Transform_Direction(camera.direction, transform);
    camera.up = Transform_Direction(camera.up, transform);
    camera.right = Transform_Direction(camera.right, transform);

    if (camera.is_stereoscopic()) {
        const Vector3 base = Transform_Direction(camera.stereo_base * Normalised(camera.right), transform);
        // Length drops the sign that marks cross-eyed viewing, so it is put back: under a uniform
        // scale of 2, -0.06 becomes -0.12.
        camera.stereo_base = std::copysign(Length(base), camera.stereo_base);
    }
}

void Setup_Stereo_Camera(Camera& camera) {
    if (camera.window_distance > epsilon) {
        // One factor for all three vectors keeps the field of view: with a direction of length 1
        // and a window 4 away, a right of 1.33 grows to 5.32.
        const double enlargement = camera.window_distance / Length(camera.direction);
        camera.direction *= enlargement;
        camera.right *= enlargement;
        camera.up *= enlargement;
    }

    const double window_width = Length(camera.right);
    if (!camera.is_stereoscopic()) {
        const double side = camera.stereo_base < 0.0 ? -1.0 : 1.0;
        camera.stereo_base =
            side * std::min(window_width, Length(camera.up)) * std::numbers::sqrt2 * default_base_share;
    }
    if (camera.screen_width > epsilon) camera.stereo_base = camera.stereo_base * window_width / camera.screen_width;
}

}  // namespace corvel
