// Where along a ray the lights can reach a medium, and the sampling intervals that follow from it: the samples are
// spent mostly inside the cones and beams.
#pragma once

#include "geometry/ray.h"
#include "scene/light_source.h"
#include "surface/media.h"

namespace corvel {

// A stretch of a ray, in depths.
struct RaySpan {
    double start = 0.0;
    double end = 0.0;

    double length() const { return end - start; }
};

struct MediaLightSpan : RaySpan {
    const LightSource* light = nullptr;
};

struct LitInterval : RaySpan {
    bool lit = false;
};

// Of length 0, at the ray's origin, for a light that reaches no part of the ray up to `depth`.
MediaLightSpan split_media_by_light(const LightSource& light, const Ray& ray, double depth);

// Cuts the ray into the stretches that some light reaches and those between them. Sorts the spans.
void Find_Lit_Intervals(Array<RaySpan>& spans, double depth, Array<LitInterval>& stretches);

// Shares the medium's intervals out among the stretches; each gets at least one.
void create_media_intervals(const Array<LitInterval>& stretches, const Media& leader, Array<LitInterval>& intervals);

}  // namespace corvel
