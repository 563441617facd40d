/*
 * Works out how much of a shadow ray's light gets past one surface. Filter_Shadow_Ray blocks it at
 * opaque objects and where photons bring the light instead; otherwise it applies the textures'
 * filter, then the atmosphere, and last moves the ray across the surface. The order matters,
 * because fading, media and atmosphere act on the stretch before the hit and need the interiors
 * the ray had there.
 */
#include "render/shadow_filter.h"

#include <cmath>

#include "render/atmosphere.h"
#include "render/light_models.h"
#include "render/media/media.h"
#include "render/photons/photon_pass.h"
#include "render/refraction.h"
#include "render/shader_stacks.h"
#include "render/shadows.h"
#include "render/texture_map.h"
#include "render/trace.h"
#include "surface/interior.h"

namespace corvel {

namespace {

// Light that photons carry through an object must not also arrive in a straight line.
bool photons_carry_light(const LightSource& light, const SceneObject& object) {
    // A receiver that collects no photons would get no light through the object if the straight
    // ray were blocked too.
    if (!global_settings.photons.enabled || !object.flags.has(ObjectFlag::PhotonTarget) ||
        Photon_Receiver_Flags.has(ObjectFlag::PhotonCollectOff)) {
        return false;
    }
    return Refracts_Photons(light, object);
}

// A plain texture as one filter colour.
Colour texture_as_filter(const Texture& texture, const TexturePoint& place, const Ray& ray, Intersection& hit) {
    const Interior* interior = hit.object->interior.get();
    Vector3 passed = Uniform_Vector(1.0);
    const std::size_t count = Layer_Count(texture, place);
    for (std::size_t i = 0; i < count; ++i) {
        const auto [layer, layer_place] = Layer_At(texture, place, i);
        const auto [pigment, found] = Compute_Pigment(layer.pigment, layer_place.point, &hit);
        // Layers multiply: a channel of 0.8 with filter 0.5 and transmit 0.1 passes 0.5 * 0.8 +
        // 0.1 = 0.5.
        if (found) passed *= pigment.filter * Rgb(pigment) + Uniform_Vector(pigment.transmit);

        // Imitated caustics: the shadow is brightest where the light meets the surface head on.
        if (interior && interior->caustics != 0.0F) {
            const double cosine = std::abs(Dot(Layer_Normal(layer, layer_place, hit), ray.direction));
            // Brightens by up to a factor of 2 for each layer: cosine 0.5 with caustics 2 gives
            // 1.25.
            passed *= 1.0 + std::pow(cosine, interior->caustics);
        }
    }
    // The hit's depth is a distance within the interior only if the ray was already inside, and
    // Interior_Fade divides by the fade distance.
    if (interior && interior->fade_power > 0.0F && std::abs(interior->fade_distance) > epsilon &&
        Ray_Find_Interior(ray, interior)) {
        passed *= Interior_Fade(*interior, hit.depth);
    }
    Colour filter = Make_Colour(passed, 1.0, 0.0);
    Apply_Interior_Media(ray, hit, filter, true);
    return filter;
}

Vector3 surface_transmission(Intersection& hit, const Ray& ray) {
    // A hit that is being shaded may still be using its own level while its shadow rays are
    // traced.
    const BorrowedLevel level;
    const Colour mix = Mix_Hit_Textures(
        hit, ray, level->textures,
        [&](const Texture& texture, const TexturePoint& place) { return texture_as_filter(texture, place, ray, hit); });
    if (std::abs(mix.filter) + std::abs(mix.transmit) < global_settings.adc_bailout) return {};
    return mix.filter * Rgb(mix) + Uniform_Vector(mix.transmit);
}

void cross_surface(Ray& ray, const Interior* interior) {
    if (const auto position = Ray_Find_Interior(ray, interior)) {
        Ray_Exit_Interior(ray, *position);
    } else if (interior) {
        Ray_Enter_Interior(ray, interior);
    }
}

}  // namespace

void Filter_Shadow_Ray(const LightSource& light, Intersection& hit, Ray& ray, Vector3& colour) {
    const SceneObject& object = *hit.object;
    if (object.flags.has(ObjectFlag::Opaque) || photons_carry_light(light, object)) {
        colour = {};
        return;
    }
    colour *= surface_transmission(hit, ray);
    // Black ends the walk in filter_through_surfaces, so the ray need not cross the surface.
    if (Is_Black(colour)) return;
    Attenuate_Shadow_Ray(ray, hit, colour);
    cross_surface(ray, object.interior.get());
}

void Attenuate_Shadow_Ray(const Ray& ray, const Intersection& hit, Vector3& colour) {
    if (!Has_Atmosphere() || !options.quality_flags.media || Is_Black(colour)) return;
    // Test_Shadow passes a hit with only a depth, so the object is checked before its interior.
    if (!Is_In_Hollow_Space(ray) && !(hit.object && hit.object->interior)) return;
    Colour dimmed = Make_Colour(colour);
    Apply_Atmosphere(ray, hit, dimmed);
    colour = Rgb(dimmed);
}

}  // namespace corvel
