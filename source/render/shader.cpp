/*
 * Shades a hit by mixing the lit colours of its textures, in storage borrowed for that hit so that
 * nested hits cannot overwrite it. Init_Lighting resets the shader levels and the dispersion state
 * that this relies on.
 */
#include "render/shader.h"

#include "render/area_light.h"
#include "render/lit_texture.h"
#include "render/media/media.h"
#include "render/photons/photon_gather.h"
#include "render/refraction.h"
#include "render/texture_map.h"
#include "render/trace.h"
#include "scene/frame.h"

namespace corvel {

namespace {

void reset_light_cache(LightCache& lights, const SceneObject& object) {
    lights.resize(frame.light_list.size() + object.light_list.size());
    // Clearing the flags is enough: the incident data left by an earlier hit counts only once they
    // are set.
    for (LightCacheEntry& entry : lights) entry.ray_done = entry.shadow_done = false;
}

}  // namespace

void Init_Lighting() {
    Init_Tracer();
    shader_stacks = ShaderStacks{};
    dispersion = Dispersion{};
}

void Deinit_Lighting() {
    Free_Tracer();
    Free_Light_Grid();
    Free_Media_Lists();
    shader_stacks = ShaderStacks{};
}

void Shade_Hit(Intersection& hit, Colour& colour, const Ray& ray, double weight, StereoCacheVisit visit) {
    const BorrowedLevel level;
    LightCache& lights = visit.entry ? visit.entry->lights : level->lights;
    // A replayed visit must keep its flags, since they mark the light results to be reused.
    if (!visit.replaying) reset_light_cache(lights, *hit.object);
    photon_memo.clear();

    const Shading shading{ray, hit, weight, lights, level->mirrors, visit};
    Colour shade = Mix_Hit_Textures(hit, ray, level->textures, [&](const Texture& texture, const TexturePoint& place) {
        return Compute_Lit_Texture(texture, place, shading);
    });
    shade.filter = 0.0F;
    colour += shade;
}

}  // namespace corvel
