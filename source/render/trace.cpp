/*
 * Follows a ray to its nearest hit and returns the colour that comes back along it. Init_Tracer
 * must run before any ray, as it resets the trace level and collects the surfaces searched when no
 * scene tree is built. Trace_Primary_Ray starts from the camera and may use the vista buffer and
 * the StereoCache; Trace_Secondary_Ray goes one level deeper and on to Trace_Ray, which also
 * carries photons. Both routes share the cut-off in worth_tracing and the shading in colour_ray.
 */
#include "render/trace.h"

#include <algorithm>

#include "base/cooperate.h"
#include "base/messages.h"
#include "base/scoped_value.h"
#include "base/statistics.h"
#include "geometry/scene_tree.h"
#include "options/render_options.h"
#include "render/atmosphere.h"
#include "render/background.h"
#include "render/buffers/vista_buffer.h"
#include "render/photons/photon_gather.h"
#include "render/photons/photon_pass.h"
#include "render/shader.h"
#include "render/stereo/stereo_cache.h"
#include "scene/frame.h"
#include "scene/global_settings.h"
#include "scene/light_source.h"
#include "surface/interior.h"

namespace corvel {

namespace {

// Holds plain pointers into the frame's objects, so it must be freed or rebuilt before those go.
// The second list is scratch space for Find_Enclosing_Interiors.
struct Tracer {
    Array<const SceneObject*> objects;
    Array<const SceneObject*> around_origin;
};

Tracer tracer;

bool worth_tracing(double weight) {
    Engine_Cooperate(1);
    Count(Counter::Rays);
    if (weight < global_settings.adc_bailout) {
        Count(Counter::RaysSaved);
        return false;
    }
    // A ray at exactly max_trace_level is still traced: with a limit of 5, level 5 passes and
    // level 6 is refused.
    if (Trace_Level > global_settings.max_trace_level) return false;
    Highest_Trace_Level = std::max(Highest_Trace_Level, Trace_Level);
    return true;
}

// The colour that reaches the ray's origin from its hit or, when that has no object, from the background.
void colour_ray(const Ray& ray, Intersection& hit, Colour& colour, double weight, StereoCacheVisit visit = {}) {
    if (hit.object) {
        Shade_Hit(hit, colour, ray, weight, visit);
    } else {
        // Gives the atmosphere a length to work over when nothing was hit; Trace_Ray also returns
        // it as the distance.
        hit.depth = max_distance;
        colour = Compute_Background_Colour(ray);
    }
    if (Has_Atmosphere() && options.quality_flags.media && Is_In_Hollow_Space(ray)) Apply_Atmosphere(ray, hit, colour);
}

}  // namespace

void Init_Tracer() {
    Trace_Level = 1;
    Highest_Trace_Level = 0;
    Radiosity_Depth = 1;
    Reflected_Ray_Flag = false;

    tracer = Tracer{};
    for (const ObjectPtr& object : frame.object_list) {
        const bool is_light = object->type.has(ObjectType::Light);
        // A light is represented by its looks_like object, and one without such an object is left
        // out of the search.
        const SceneObject* surface = is_light ? static_cast<const LightSource&>(*object).looks_like() : object.get();
        if (surface) tracer.objects.push_back(surface);
    }
}

void Free_Tracer() {
    tracer = Tracer{};
}

std::span<const SceneObject* const> Traceable_Objects() {
    return tracer.objects;
}

bool Find_Nearest_Hit(const Ray& ray, Intersection& best) {
    if (scene_tree.built) return Nearest_Hit_In_BBox_Tree(ray, best, ray.is_shadow_ray) != nullptr;

    NearestHitSearch search(ray, best, ray.is_shadow_ray);
    for (const SceneObject* object : tracer.objects) search.try_object(*object);
    return search.found() != nullptr;
}

double Trace_Ray(const Ray& ray, Colour& colour, double weight) {
    // A photon brings its light in through this argument, so it must not be cleared. For other
    // rays, clearing before the cut-off means a refused ray leaves no stale colour.
    if (!Shooting_Photons_Flag) colour = {};
    if (!worth_tracing(weight)) return bound_huge;

    Intersection hit;
    const bool found = Find_Nearest_Hit(ray, hit);
    if (Shooting_Photons_Flag) [[unlikely]] {
        if (!found) return max_distance;
        // For a photon, bound_huge means that shading reported false, while max_distance above
        // means that it met nothing.
        return Shade_Photon_Hit(hit, Rgb(colour), ray, weight) ? hit.depth : bound_huge;
    }
    colour_ray(ray, hit, colour, weight);
    // The memo now belongs to this hit, and the caller may be in the middle of shading another.
    photon_memo.clear();
    return hit.depth;
}

double Trace_Secondary_Ray(const Ray& ray, Colour& colour, double weight) {
    // The raised level lasts for this call only, so sibling rays from one surface start from the
    // same level.
    const ScopedValue deeper(Trace_Level, Trace_Level + 1);
    return Trace_Ray(ray, colour, weight);
}

Colour Trace_Primary_Ray(const Ray& ray) {
    constexpr double full_weight = 1.0;
    Colour colour;
    if (!worth_tracing(full_weight)) return colour;

    Intersection hit;
    StereoCacheVisit visit;
    const bool found = Has_Vista_Buffer() ? Nearest_Hit_In_Vista(ray, hit) != nullptr : Find_Nearest_Hit(ray, hit);
    // Must come before shading, since it may replace the hit with one filed by the other eye.
    // Without a hit the visit stays empty and the cache plays no part.
    if (found && options.stereo_cache) visit = StereoCache_Lookup_Store(ray, hit);
    colour_ray(ray, hit, colour, full_weight, visit);
    return colour;
}

void Find_Enclosing_Interiors(Ray& ray) {
    if (scene_tree.built) {
        tracer.around_origin.clear();
        Objects_Around_Point(ray.origin, tracer.around_origin);
    }
    ray.interiors.clear();
    for (const SceneObject* object : scene_tree.built ? tracer.around_origin : tracer.objects) {
        // Either list supplies only candidates; the object's own inside test decides. Objects
        // without an interior are passed over before that test.
        if (!object->interior || !object->methods->inside(ray.origin, *object)) continue;
        if (ray.interiors.size() == InteriorStack::capacity) Report_Error("Too many nested objects");
        Ray_Enter_Interior(ray, object->interior.get());
    }
}

bool Is_In_Hollow_Space(const Ray& ray) {
    // True for a ray inside nothing at all; a single interior that is not hollow makes it false.
    return std::ranges::all_of(ray.interiors, &Interior::hollow);
}

}  // namespace corvel
