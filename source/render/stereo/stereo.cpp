/*
 * Settles whether a frame is traced for two eyes, which eye takes the next pixel, and how far
 * apart the eyes see a point. Setup_Stereo_Tracing has to come first, since it fixes the options
 * and fills the window that Stereo_Parallax measures with. Along a row, Advance_Eye runs after
 * each pixel of a stereo frame and may flip frame.current_eye, which also selects the cache table
 * and the sign of the parallax. The cache then files a hit for the other eye under the column
 * shifted by that parallax.
 */
#include "render/stereo/stereo.h"

#include <cmath>

#include "base/messages.h"
#include "base/statistics.h"
#include "math/numeric.h"
#include "render/stereo/stereo_cache.h"

namespace corvel {

namespace {

// The stereo window: the image plane, on which both eyes see a point in the same place.
struct StereoWindow {
    Vector3 forward;
    Vector3 up;
    double distance = 1.0;
    double pixels_per_unit = 1.0;
};

StereoWindow window;

bool supports_stereo(CameraType type) {
    return type == CameraType::Perspective || type == CameraType::Orthographic || type == CameraType::Fisheye ||
           type == CameraType::UltraWideAngle2 || type == CameraType::Cylinder5;
}

[[noreturn]] void reject_camera_type() {
    Report_Error(
        "\n\n-----------------------------------------------------\n"
        "Camera type used is not supported for STEREO-tracing.\n"
        "Sorry. Only the following camera types are supported:\n\n"
        "  - perspective\n"
        "  - orthographic\n"
        "  - ultra_wide_angle 2\n"
        "  - cylinder 5\n"
        "  - fisheye\n\n\n");
}

void announce_stereo(const Camera& camera) {
    Report_Warning(0,
                   "\n|                                             |"
                   "\n| Stereoscopic Camera:                        |"
                   "\n|      base   = %-7.3g                       |"
                   "\n|      window = %-7.3g                       |"
                   "\n|      width  = %-7.3g                       |"
                   "\n|        ..... switching to STEREO-trace-mode |\n",
                   camera.stereo_base, Length(camera.direction), Length(camera.right));
}

void switch_off_unusable_aids(const Camera& camera) {
    if (camera.type == CameraType::Fisheye) {
        // Filing a hit needs its parallax, and parallax_on_window has no formula for this camera
        // and would stop with an error.
        options.stereo_cache = false;
        Report_Warning(0,
                       "\n|                                             |"
                       "\n| WARNING: can't use StereoCache              |"
                       "\n|          with fisheye camera                |\n");
    }
    if (options.vista_buffer) {
        options.vista_buffer = false;
        Report_Warning(0,
                       "\n|                                             |"
                       "\n| WARNING: can't use Vista Buffer             |"
                       "\n|          for STEREO-tracing                 |\n");
    }
}

// The parallax as a length on the stereo window, from eye 0 to eye 1.
double parallax_on_window(const Vector3& direction, double depth, double squeeze) {
    const double base = frame.camera.stereo_base;
    switch (frame.camera.type) {
        // For a positive base this is zero on the window, negative in front of it, and nears the
        // full base far behind. With base 0.1 and window distance 2, a point 4 ahead gives 0.1 *
        // (1 - 2/4) = 0.05.
        case CameraType::Perspective: return base * (1.0 - window.distance / (depth * Dot(direction, window.forward)));
        // Grows with distance without limit: at twice the window distance it equals the base.
        case CameraType::Orthographic: return base * (depth * Dot(direction, window.forward) / window.distance - 1.0);
        case CameraType::UltraWideAngle2:
        case CameraType::Cylinder5: {
            // The distance at right angles to the up vector. The root turns a cosine into a sine,
            // so the direction must have unit length.
            const double level_distance = depth * std::sqrt(1.0 - Square(Dot(direction, window.up)));
            const double half_convergence = std::atan(0.5 * base / level_distance);
            return base - 2.0 * window.distance * half_convergence * squeeze;
        }
        default: Report_Error("Camera type not supported for use with StereoCache.\n");
    }
}

// The eye that comes second to a pixel is the one that profits from the cache near the stereo window, and normally it
// goes first in the next pixel. For a few reuses in every so many, the same eye leads instead, which keeps the
// borrowed pixels from forming a regular pattern.
bool leading_eye_stays() {
    constexpr unsigned period = 64;
    constexpr unsigned share = 8;
    // Hits 64 to 71 leave remainders 0 to 7 and keep the leader; 72 to 127 let it change.
    return options.stereo_cache && frame_statistics[Counter::StereoCacheHits] % period < share;
}

}  // namespace

void Setup_Stereo_Tracing() {
    Camera& camera = frame.camera;
    if (!camera.is_stereoscopic()) {
        options.stereo_trace = false;
    } else if (!supports_stereo(camera.type)) {
        reject_camera_type();
    } else if (!options.stereo_trace) {
        camera.stereo_base = 0.0;
        Report_Warning(0,
                       "\nStereoscopic Camera used,\nbut STEREO-tracing suppressed by explicit option setting\n"
                       "-- using standard tracing mode --\n");
    } else {
        announce_stereo(camera);
        switch_off_unusable_aids(camera);
    }
    // With a single eye, hits would be filed for an eye that never comes to look for them.
    if (!options.stereo_trace) options.stereo_cache = false;

    // Eye_Count depends on stereo_trace, so this must follow the decisions above. Multiplying as
    // double keeps a large width from overflowing before it is capped.
    frame.output_width = Saturate_To_Int(static_cast<double>(Eye_Count()) * frame.eye_width);
    window = {Normalised(camera.direction), Normalised(camera.up), Length(camera.direction),
              frame.eye_width / Length(camera.right)};
}

void Reset_Eye_Order() {
    // A single-eye frame needs this too: its rows never change the eye, and Output_Column would
    // shift everything by eye_width if eye 1 were still current.
    frame.current_eye = 0;
}

void Advance_Eye(int column, bool other_eye_done) {
    // Must precede the switch, because it retires columns in the table of the eye that is current
    // now.
    if (options.stereo_cache) Retire_StereoCache_Columns(column);
    // After the first pass the eye always changes. After the second, staying lets the next pixel
    // open with the eye that closed this one, giving 0, 1, 1, 0; changing gives 0, 1, 0, 1.
    if (!other_eye_done || leading_eye_stays()) frame.current_eye = 1 - frame.current_eye;
}

double Stereo_Parallax(const Vector3& direction, double depth, double squeeze) {
    const double columns = window.pixels_per_unit * parallax_on_window(direction, depth, squeeze);
    return frame.current_eye == 0 ? columns : -columns;
}

}  // namespace corvel
