// The camera as the scene describes it: where the eye is, its projection, its lens and its stereoscopic values.
#pragma once

#include "base/memory.h"
#include "math/transform.h"
#include "math/vector.h"
#include "surface/normal.h"

namespace corvel {

enum class CameraType {
    Perspective = 1,
    Orthographic,
    Fisheye,
    UltraWideAngle,
    UltraWideAngle2,
    Omnimax,
    Panoramic,
    Cylinder1,  // upright, seen from one point
    Cylinder2,  // lying, seen from one point
    Cylinder3,  // upright, seen from its axis
    Cylinder4,  // lying, seen from its axis
    Cylinder5,  // upright, with the proportions of the camera's vectors
    Spherical,
};

struct Camera {
    Vector3 location{};
    Vector3 direction{0.0, 0.0, 1.0};  // its length is the distance to the image plane
    Vector3 up{0.0, 1.0, 0.0};         // spans the height of the image plane
    Vector3 right{1.33, 0.0, 0.0};     // spans its width
    Vector3 sky{0.0, 1.0, 0.0};
    Vector3 look_at{0.0, 0.0, 1.0};

    Vector3 focal_point{0.0, 0.0, 1.0};
    double focal_distance = -1.0;  // negative until set
    double aperture = 0.0;
    int blur_samples = 0;
    double confidence = 0.9;
    double variance = 0.0001;

    CameraType type = CameraType::Perspective;
    double angle = 90.0;              // degrees
    double horizontal_angle = 360.0;  // of the spherical camera
    double vertical_angle = 180.0;
    Cloned<TNormal> normal;  // perturbs the directions of the rays

    double stereo_base = 0.0;      // the distance between the eyes; negative for cross-eyed viewing
    double window_distance = 0.0;  // to the plane where the two views coincide; 0 when not set
    double screen_width = 0.0;     // of the viewer's screen, in the unit of the base as given; 0 when not set

    bool has_focal_blur() const { return aperture != 0.0 && blur_samples > 0; }
    bool is_stereoscopic() const;
};

void Transform_Camera(Camera& camera, const Transform& transform);

// Moves the image plane to the stereo window and brings the base, derived if none was given, into scene units.
void Setup_Stereo_Camera(Camera& camera);

}  // namespace corvel
