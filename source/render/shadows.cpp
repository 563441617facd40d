#include "render/shadows.h"

#include <algorithm>
#include <optional>

#include "base/statistics.h"
#include "geometry/scene_tree.h"
#include "options/render_options.h"
#include "render/area_light.h"
#include "render/buffers/light_buffer.h"
#include "render/light_models.h"
#include "render/shadow_filter.h"
#include "render/trace.h"

namespace corvel {

namespace {

// An opaque surface this near to either end of a shadow ray is the one that the point or the light lies on.
constexpr double shadow_tolerance = 0.001;

// The part of a shadow ray on which objects count, in depths from its first origin.
struct ShadowSpan {
    double reach;
    double opaque_reach;

    bool counts(const SceneObject& object, double depth) const {
        if (object.flags.has(ObjectFlag::NoShadow)) return false;
        return object.flags.has(ObjectFlag::Opaque) ? depth > shadow_tolerance && depth < opaque_reach : depth < reach;
    }
};

enum class Obstruction { None, Translucent, Opaque };

// A light that is projected through an object starts at that object. Nothing if the ray misses it.
std::optional<ShadowSpan> find_span(const LightSource& light, const ShadowRay& shadow) {
    if (!light.projected_through) return ShadowSpan{shadow.distance, shadow.distance - shadow_tolerance};

    const std::optional<Intersection> window = Nearest_Object_Hit(*light.projected_through, shadow.ray);
    if (!window || window->depth >= shadow.distance) return std::nullopt;
    const double reach = window->depth - shadow_tolerance;
    return ShadowSpan{reach, reach};
}

Obstruction obstruction_by(const SceneObject& object, const Ray& ray, const ShadowSpan& span) {
    const ObjectList& bounds = Bounding_List(object);
    if (!bounds.empty() && !Ray_Passes_Bounds(ray, bounds)) return Obstruction::None;

    const BorrowedStack hits;
    if (!All_Intersections(object, ray, *hits)) return Obstruction::None;

    Obstruction worst = Obstruction::None;
    for (const Intersection& hit : *hits) {
        if (!span.counts(*hit.object, hit.depth)) continue;
        if (hit.object->flags.has(ObjectFlag::Opaque)) return Obstruction::Opaque;
        worst = Obstruction::Translucent;
    }
    return worst;
}

// Whether `test` holds for one of the frame's objects, among at least those that the ray meets within its reach.
template <typename Test>
bool any_object_on_ray(const LightSource& light, const Ray& ray, double reach, Test test) {
    if (!scene_tree.built) return std::ranges::any_of(Traceable_Objects(), test);
    if (std::ranges::any_of(scene_tree.infinite, test)) return true;
    if (Has_Light_Buffer(light)) return Intersect_Light_Tree(light, ray, reach, test);
    return Any_Item_On_Ray(scene_tree.tree, Make_Ray_Slab_Info(ray.origin, ray.direction), reach,
                           [&](std::uint32_t item) { return test(scene_tree.finite[item]); });
}

// Most shadow rays meet nothing or something opaque, and then the order of their hits does not matter. The statistics
// count what the walk through the surfaces would: a test for the remembered blocker, and a test for each step of the
// walk. A search that settles the ray stands for one step; one that leaves the ray to the walk counts nothing.
Obstruction find_any_obstruction(const LightSource& light, const Ray& ray, const ShadowSpan& span) {
    Obstruction found = Obstruction::None;
    const SceneObject* const last_blocker = light.last_shadow_object;
    if (last_blocker) {
        Count(Counter::ShadowRayTests);
        found = obstruction_by(*last_blocker, ray, span);
        if (found == Obstruction::Opaque) Count(Counter::ShadowCacheHits);
        if (found != Obstruction::None) return found;
    }

    any_object_on_ray(light, ray, span.reach, [&](const SceneObject* object) {
        if (object == last_blocker || object->flags.has(ObjectFlag::NoShadow)) return false;
        found = obstruction_by(*object, ray, span);
        if (found == Obstruction::Opaque) light.last_shadow_object = object;
        return found != Obstruction::None;
    });
    if (found != Obstruction::Translucent) Count(Counter::ShadowRayTests);
    return found;
}

// Takes the surfaces in their order, so that the ray knows which interiors it is in.
void filter_through_surfaces(const LightSource& light, ShadowRay& shadow, const ShadowSpan& span, Vector3& colour) {
    for (double travelled = 0.0; !Is_Black(colour);) {
        Count(Counter::ShadowRayTests);
        Intersection hit{.depth = span.reach - travelled};
        if (!Find_Nearest_Hit(shadow.ray, hit)) return;

        travelled += hit.depth;
        if (span.counts(*hit.object, travelled)) {
            Count(Counter::ShadowRaysBlocked);
            Filter_Shadow_Ray(light, hit, shadow.ray, colour);
        }
        shadow.ray.origin = hit.point;
        shadow.distance -= hit.depth;
    }
}

}  // namespace

void Test_Shadow(const LightSource& light, const LightPath& path, const Ray& eye_ray, const Vector3& point,
                 Vector3& colour) {
    ShadowRay shadow(point, path, eye_ray);
    if (light.area_light && options.quality_flags.area_lights) {
        colour = Shadow_Test_Area_Light(light, path, eye_ray, point, colour);
    } else {
        Shadow_Test_Plain(light, shadow, colour);
    }
    if (light.media_attenuation && light.media_interaction && shadow.distance > shadow_tolerance) {
        Attenuate_Shadow_Ray(shadow.ray, {.depth = shadow.distance}, colour);
    }
}

void Shadow_Test_Plain(const LightSource& light, ShadowRay& shadow, Vector3& colour) {
    const std::optional<ShadowSpan> span = find_span(light, shadow);
    if (!span) {
        colour = {};
        return;
    }
    if (light.light_type == LightType::Shadowless) return;

    switch (find_any_obstruction(light, shadow.ray, *span)) {
        case Obstruction::None: break;
        case Obstruction::Translucent: filter_through_surfaces(light, shadow, *span, colour); break;
        case Obstruction::Opaque:
            Count(Counter::ShadowRaysBlocked);
            colour = {};
            break;
    }
}

}  // namespace corvel
