/*
 * Builds one camera ray at a time from a picture position. Init_Camera_Rays settles per frame what
 * depends on the camera type, and create_ray then projects the position, applies the lens and the
 * camera's normal, and looks up the interiors around the origin. The ray lives in the shared
 * `rays` state and is overwritten by the next successful call.
 */
#include "render/camera_rays.h"

#include <optional>

#include "base/language_version.h"
#include "base/messages.h"
#include "options/render_options.h"
#include "render/focal_blur.h"
#include "render/projection.h"
#include "render/trace.h"
#include "scene/frame.h"

namespace corvel {

namespace {

constexpr int first_version_with_centred_rays = 350;

struct CameraRays {
    Projection projection;
    double pixel_centre = 0.0;  // older scenes aim at a pixel's lower left corner
    bool has_lens = false;
    bool origin_moves = false;
    bool first_ray = true;
    Ray Camera_Ray;
};

CameraRays rays;

// An origin that stays at the camera, or at an eye beside it, is looked up only once.
void Init_Camera_Interiors(Ray& ray) {
    // The ray is kept between calls, so skipping the look-up leaves the interiors found for the
    // first ray in place.
    if (!rays.first_ray && !rays.origin_moves) return;
    Find_Enclosing_Interiors(ray);
    if (rays.first_ray && !Is_In_Hollow_Space(ray)) {
        Report_Warning(0,
                       "Camera is inside a non-hollow object. Fog and participating media\nmay not work as expected.");
    }
    rays.first_ray = false;
}

}  // namespace

void Init_Camera_Rays() {
    Camera& camera = frame.camera;
    if (camera.normal) Post_Tnormal(*camera.normal);

    const CameraType type = camera.type;
    // Starting afresh sets first_ray again, so each frame repeats the look-up and may warn once
    // more.
    rays = CameraRays{};
    rays.projection = Make_Projection(camera);
    rays.pixel_centre = language_version >= first_version_with_centred_rays ? 0.5 : 0.0;
    rays.has_lens = type != CameraType::UltraWideAngle2 && type != CameraType::Cylinder5;
    rays.origin_moves = (focal_blur_on && rays.has_lens) || type == CameraType::Orthographic ||
                        type == CameraType::Cylinder3 || type == CameraType::Cylinder4;
}

const Ray* create_ray(double x, double y, int lens_sample) {
    x += rays.pixel_centre;
    y -= rays.pixel_centre;
    // The second coordinate runs upwards. With a height of 100 and centred rays, y = 0 becomes
    // -0.5 and gives 99.5 / 100, the middle of the top row.
    const UVVector position{x / frame.eye_width, (frame.screen_height - 1 - y) / frame.screen_height};
    // Eye 0 gives -1 and eye 1 gives 1; without stereo the ray starts from the middle.
    const double side = options.stereo_trace ? 2 * frame.current_eye - 1 : 0;

    std::optional<LineOfSight> sight = Project(rays.projection, position, side);
    if (!sight) return nullptr;
    last_camera_sample = {x, y, sight->squeeze};
    // This has to precede the normalisation below, since the lens relies on the direction's length
    // to find the plane in focus.
    if (focal_blur_on && rays.has_lens) jitter_camera_ray(sight->origin, sight->direction, lens_sample);

    Ray& ray = rays.Camera_Ray;
    ray.origin = sight->origin;
    ray.direction = Normalised(sight->direction);
    if (const TNormal* normal = frame.camera.normal.get()) {
        const Vector3 point{sight->pattern_point.u, sight->pattern_point.v, 0.0};
        ray.direction = Normalised(Perturb_Normal(ray.direction, *normal, point, nullptr));
    }
    // The origin must be final here, lens offset included, because the look-up depends on it.
    Init_Camera_Interiors(ray);
    return &ray;
}

}  // namespace corvel
