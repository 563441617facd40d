/*
 * A picture position becomes a camera ray, which is traced and clipped; gamma correction comes
 * last, in the two callers of Trace_Camera_Ray.
 */
#include "render/pixel.h"

#include "base/frontend_hooks.h"
#include "base/statistics.h"
#include "options/display_colour.h"
#include "options/render_options.h"
#include "render/camera_rays.h"
#include "render/focal_blur.h"
#include "render/histogram.h"
#include "render/trace.h"

namespace corvel {

Colour Trace_Camera_Ray(double x, double y, int lens_sample) {
    const Ray* ray = create_ray(x, y, lens_sample);
    // Such a position adds nothing to the sample count.
    if (ray == nullptr) return {.transmit = 1.0F};

    Count(Counter::Samples);
    return Clip_Colour(Trace_Primary_Ray(*ray));
}

Colour Trace_Sample(double x, double y) {
    Colour colour = Trace_Camera_Ray(x, y);
    Gamma_Correct_Colour(colour);
    return colour;
}

void Trace_Pixel(int x, int y, Colour& colour) {
    Count(Counter::Pixels);
    Frontend_Pre_Pixel(x, y, colour);
    // The clock covers tracing and gamma correction; both front-end hooks lie outside it, so their
    // time is not charged to the pixel.
    if (options.create_histogram) Time_Histogram_Pixel(x, y, true);

    colour = focal_blur_on ? Focal_Blur_Pixel(x, y) : Trace_Camera_Ray(x, y);
    Gamma_Correct_Colour(colour);

    if (options.create_histogram) Time_Histogram_Pixel(x, y, false);
    Frontend_Post_Pixel(x, y, colour);
}

}  // namespace corvel
