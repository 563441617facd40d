/*
 * Adds up the light that a layered texture returns along a ray. Compute_Lit_Texture first runs
 * light_layers, which goes down the layers, weighs each one's light by the filter of those above
 * and stops once too little gets through. That pass also leaves the remaining filter, the top
 * normal and the list shading.mirrors, so it must come before add_refraction and add_reflections,
 * which trace rays from them. The cache in shading.lights is shared by the layers of a hit, so a
 * light's ray and shadow test are not repeated for each layer.
 */
#include "render/lit_texture.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/messages.h"
#include "options/render_options.h"
#include "render/light_models.h"
#include "render/media/media.h"
#include "render/photons/photon_light.h"
#include "render/radiosity/radiosity.h"
#include "render/reflection.h"
#include "render/refraction.h"
#include "render/shadows.h"
#include "render/trace.h"
#include "scene/frame.h"
#include "surface/interior.h"

namespace corvel {

namespace {

// The outcome of going through the layers.
struct LitLayers {
    Vector3 light;
    LayerFilter filter;
    Vector3 top_normal;
    std::optional<Vector3> indirect_light;  // found for the first layer that shows enough of it
};

// A replaying visit takes the layer from the stereo cache if it was recorded there; otherwise the
// layer is evaluated afresh, and a recording visit stores the result. A layer without its own
// normal keeps that of the place.
LayerSample sample_layer(const TextureLayer& layer, const TexturePoint& place, const Shading& shading) {
    if (shading.visit.replaying) {
        if (const LayerSample* recorded = StereoCache_Replay_Layer(shading.visit, layer)) return *recorded;
    }
    LayerSample sample{Compute_Pigment(layer.pigment, place.point, &shading.hit), place.normal};
    if (layer.normal) sample.normal = Layer_Normal(layer, place, shading.hit);
    if (shading.visit.recording()) StereoCache_Record_Layer(shading.visit, layer, sample);
    return sample;
}

Vector3 ambient_light(const LitSurface& surface) {
    return Rgb(surface.finish.ambient) * Rgb(frame.ambient_light) * surface.colour * surface.opacity;
}

// The entry outlives this call: the first layer sends the light ray, and the shadow test waits
// until some layer faces the light. The test dims the cached colour in place, so later layers
// start from the shadowed light and must not test again.
Vector3 Compute_One_Light(const LightSource& light, LightCacheEntry& entry, const LitSurface& surface,
                          const Shading& shading) {
    if (!entry.ray_done) {
        entry.incident = Light_Ray_To_Point(light, surface.point);
        entry.ray_done = true;
    }
    auto& [path, colour] = entry.incident;
    const bool behind = Dot(path.direction, surface.normal) < epsilon;
    if ((behind && !shading.hit.object->flags.has(ObjectFlag::DoubleIlluminate)) || Is_Black(colour)) return {};

    if (!entry.shadow_done && options.quality_flags.shadows && light.casts_shadows()) {
        Test_Shadow(light, path, shading.ray, surface.point, colour);
        entry.shadow_done = true;
        if (Is_Black(colour)) return {};
    }
    const bool with_highlights = light.light_type != LightType::Shadowless && Radiosity_Depth <= 1;
    return Reflect_Light(surface, path.direction, colour, with_highlights);
}

Vector3 direct_light(const LitSurface& surface, const Shading& shading) {
    const SceneObject& object = *shading.hit.object;
    Photon_Receiver_Flags = object.flags;

    Vector3 sum;
    const auto add_lights = [&](const Array<LightSource*>& lights, std::size_t slot) {
        for (const LightSource* light : lights) {
            sum += Compute_One_Light(*light, shading.lights[slot++], surface, shading);
        }
    };
    if (!object.flags.has(ObjectFlag::NoGlobalLights)) add_lights(frame.light_list, 0);
    // The object's own lights start after the frame's slots even if the frame's lights were
    // skipped, so a slot stands for the same light throughout: with 3 frame lights, the object's
    // first is slot 3.
    add_lights(object.light_list, frame.light_list.size());
    return sum;
}

// With colour (0.8, 0.4, 0.2), filter 0.5 and transmit 0.1, the opacity is 1 - (0.8 * 0.5 + 0.1) =
// 0.5.
double opacity_of(const Colour& pigment) {
    return 1.0 - (Largest_Channel(Rgb(pigment)) * pigment.filter + pigment.transmit);
}

// `share` is how much of the light the surface will show; nothing is returned if that is not worth the trouble.
std::optional<Vector3> find_indirect_light(const Vector3& share, const Vector3& layer_normal, const TexturePoint& place,
                                           const Shading& shading) {
    if (const std::optional<Vector3> recorded = StereoCache_Query(shading.visit)) return recorded;

    constexpr Vector3 channel_importance{0.287, 0.589, 0.114};
    const double importance = Dot(share, channel_importance);
    // The negated comparison turns away a NaN importance too. With a bailout of 0.004 the layer
    // must count for more than 0.012.
    if (!(importance > 3.0 * global_settings.adc_bailout)) return std::nullopt;

    const Vector3& axis = global_settings.radiosity.normal ? layer_normal : place.normal;
    const Vector3 light = Compute_Ambient({shading.hit.point, place.normal, axis, importance * shading.weight});
    photon_memo.clear();
    if (shading.visit.recording()) StereoCache_Store_Colour(shading.visit, light);
    return light;
}

void add_indirect_light(LitLayers& lit, const Finish& finish, const LayerSample& sample, const TexturePoint& place,
                        const Shading& shading) {
    const Colour& pigment = sample.pigment.colour;
    const Vector3 share = finish.diffuse * opacity_of(pigment) * Rgb(pigment) * lit.filter.colour;
    // Found at most once per hit and then reused by lower layers, each with its own share. A layer
    // too faint to warrant the search leaves it empty, and the next one tries again.
    if (!lit.indirect_light) lit.indirect_light = find_indirect_light(share, sample.normal, place, shading);
    if (lit.indirect_light) lit.light += share * *lit.indirect_light;
}

// The light that one layer sends back, before the layers above it filter it.
Vector3 light_layer(const Finish& finish, const LayerSample& sample, const Shading& shading) {
    const Colour& pigment = sample.pigment.colour;
    const double opacity = opacity_of(pigment);
    const LitSurface surface{finish, shading.hit.point, shading.ray.direction, sample.normal, Rgb(pigment), opacity};

    Vector3 light = ambient_light(surface);
    if (!surface.responds_to_light()) return light;
    light += direct_light(surface, shading);
    if (Collects_Photons(*shading.hit.object)) light += Surface_Photon_Light(surface, shading);
    return light;
}

// Notes the layer's mirror ray for later, if it has one, and returns its reflectivity.
Vector3 note_mirror(const Finish& finish, const LayerSample& sample, double weight, const Shading& shading) {
    if (!Can_Mirror(finish)) return {};
    const LayerReflection mirror = Reflection_Amount(finish, Rgb(sample.pigment.colour), sample.normal, shading.ray,
                                                     shading.hit.object->interior.get(), weight);
    if (mirror.reflectivity != Vector3{}) shading.mirrors.push_back(mirror);
    return mirror.reflectivity;
}

LitLayers light_layers(const Texture& texture, const TexturePoint& place, const Shading& shading) {
    LitLayers lit;
    shading.mirrors.clear();
    const std::size_t count = Layer_Count(texture, place);
    for (std::size_t i = 0; i < count && lit.filter.weight > global_settings.adc_bailout; ++i) {
        const auto [layer, layer_place] = Layer_At(texture, place, i);
        const LayerSample sample = sample_layer(layer, layer_place, shading);
        if (i == 0) lit.top_normal = sample.normal;

        Vector3 reflectivity;
        if (options.quality_flags.full_ambient) {
            lit.light = Rgb(sample.pigment.colour);
        } else {
            if (i == most_texture_layers) Report_Error("Too many texture layers.");
            // The filter must still be that of the layers above here: this layer's mirror weight,
            // indirect and direct light all use it, and pass_through adds the layer itself only at
            // the end of the round.
            reflectivity = note_mirror(layer.finish, sample, lit.filter.weight * shading.weight, shading);
            if (Is_Radiosity_Wanted()) add_indirect_light(lit, layer.finish, sample, layer_place, shading);
            lit.light += lit.filter.colour * light_layer(layer.finish, sample, shading);
        }
        // A layer whose pigment was not found leaves the filter as it was.
        if (sample.pigment.found) lit.filter.pass_through(sample.pigment.colour, layer.finish, reflectivity);
    }
    return lit;
}

// Adds what is seen through the surface. True when that was a total internal reflection.
bool add_refraction(Colour& result, const LitLayers& lit, const TexturePoint& place, const Shading& shading) {
    const Interior* interior = shading.hit.object->interior.get();
    if (!interior || lit.filter.weight <= global_settings.adc_bailout || !options.quality_flags.refraction)
        return false;

    const double weight = Largest_Channel(Abs(lit.filter.colour)) * shading.weight;
    const SurfaceCrossing crossing{shading.ray, shading.hit.point, lit.top_normal, place.normal, weight};
    const auto [seen, totally_reflected] = Trace_Refracted_Light(crossing, *interior);

    Vector3 kept = Uniform_Vector(interior->refraction);
    // Fading applies only to a ray that has travelled inside this interior, over the depth to the
    // hit.
    if (std::abs(interior->fade_distance) > epsilon && Ray_Find_Interior(shading.ray, interior)) {
        kept *= Interior_Fade(*interior, shading.hit.depth);
    }

    // Light that is turned back inside never passes the layers.
    if (totally_reflected) {
        result += Make_Colour(Rgb(seen) * kept);
    } else {
        // The luminance weights add up to 1, so grey factors go through unchanged: kept 0.9, full
        // transmit and weight 0.5 give 0.45.
        const double transmit = Luminance(kept) * seen.transmit * lit.filter.weight;
        result += Make_Colour(lit.filter.colour * Rgb(seen) * kept, 0.0, transmit);
    }
    return totally_reflected;
}

void add_reflections(Colour& result, const Vector3* already_mirrored, const TexturePoint& place,
                     const Shading& shading) {
    for (const LayerReflection& mirror : shading.mirrors) {
        // After a total internal reflection the mirror ray about the top normal has been traced
        // already; tracing it for a layer with the same normal would count that light twice.
        if (already_mirrored && Is_Same_Normal(mirror.normal, *already_mirrored)) continue;
        Colour seen;
        Trace_Reflected_Ray({shading.ray, shading.hit.point, mirror.normal, place.normal, mirror.weight}, seen);
        result += Make_Colour(Mirrored_Colour(Rgb(seen), mirror));
    }
}

}  // namespace

// Multiplies one more layer into the filter. From white, a pure red pigment with filter 0.5 and
// transmit 0.2 leaves (0.7, 0.2, 0.2), whose luminance makes the weight about 0.35.
void LayerFilter::pass_through(const Colour& pigment, const Finish& finish, const Vector3& reflectivity) {
    const Vector3 white = Uniform_Vector(1.0);
    colour *= pigment.filter * Rgb(pigment) + Uniform_Vector(pigment.transmit);
    if (finish.conserve_energy) colour *= Min(white, white - reflectivity);
    weight = std::min(1.0, std::abs(Luminance(colour)));
}

Colour Compute_Lit_Texture(const Texture& texture, const TexturePoint& place, const Shading& shading) {
    const LitLayers lit = light_layers(texture, place, shading);
    Colour result = Make_Colour(lit.light);

    const bool totally_reflected = add_refraction(result, lit, place, shading);
    if (options.quality_flags.reflection) {
        add_reflections(result, totally_reflected ? &lit.top_normal : nullptr, place, shading);
    }
    // Comes last so that the medium acts on the refracted and mirrored light as well as on the
    // layers' own.
    Apply_Interior_Media(shading.ray, shading.hit, result, false);
    return result;
}

}  // namespace corvel
