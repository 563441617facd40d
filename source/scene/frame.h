// The scene of one frame, as the parser builds it and the renderer reads it.
#pragma once

#include <optional>

#include "base/memory.h"
#include "geometry/object.h"
#include "math/colour.h"
#include "scene/camera.h"
#include "surface/atmosphere.h"
#include "surface/media.h"

namespace corvel {

struct LightSource;

// The lists hold the newest entry first, which decides between objects hit at the same depth.
struct Frame {
    Camera camera;
    int screen_height = 0;
    int eye_width = 0;     // of one eye's picture
    int output_width = 0;  // twice the eye width in a stereoscopic frame
    int current_eye = 0;   // 0 fills the left half of the output, 1 the right

    ObjectList object_list;                // the top-level objects, which own the lights as well
    Array<LightSource*> light_list;        // the lights outside light groups
    Array<LightSource*> group_light_list;  // those within

    double atmosphere_ior = 1.0;
    double atmosphere_dispersion = 1.0;
    double aa_threshold = 0.0;
    Colour background{};
    Colour ambient_light{1.0F, 1.0F, 1.0F};
    Colour irid_wavelength{0.25F, 0.18F, 0.14F};

    MediaList atmospheric_media;
    Array<Fog> fog_list;
    Array<Rainbow> rainbow_list;
    std::optional<Sky_Sphere> sky_sphere;
};

inline Frame frame;

// Starts a parse: an empty frame of the size the options ask for, and the default global settings.
void Init_Frame_Defaults();

// Frees all that the frame holds, and keeps its size. A second call does nothing.
void Destroy_Frame();

}  // namespace corvel
