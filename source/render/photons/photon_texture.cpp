/*
 * Takes a photon through one surface: dims it for the way it has come, stores it if it arrived
 * indirectly, works out what the layers let through and mirror, and traces the rays that go on. A
 * ray that hits something again leads back here, so a path is followed by recursion, and the
 * changes made to photon_pass on the way are undone as the calls return. Photons aimed at a target
 * are split between refraction and the mirrors of the layers, while those without one take a
 * single way by chance. The dimming has to come before the storing, and the layers before either
 * way of sending the photon on.
 */
#include "render/photons/photon_texture.h"

#include <algorithm>
#include <cmath>

#include "base/messages.h"
#include "base/scoped_value.h"
#include "base/statistics.h"
#include "options/render_options.h"
#include "render/light_models.h"
#include "render/lit_texture.h"
#include "render/media/media.h"
#include "render/photons/photon_pass.h"
#include "render/radiosity/directions.h"
#include "render/reflection.h"
#include "render/refraction.h"
#include "render/trace.h"
#include "surface/interior.h"
#include "surface/random.h"

namespace corvel {
namespace {

// The layers taken together. Each layer's own reflection is in the landing's list of mirrors.
struct PhotonSurface {
    LayerFilter filter;
    // The opaque part of each layer, weighted by what the layers above it let through.
    Vector3 diffuse_colour;
    Vector3 top_normal;
};

// The colour the tracer leaves behind is not used. A photon has its effect where it lands, not in
// a value handed back.
void send_on(const Ray& ray, const Vector3& photon, double weight) {
    Colour colour = Make_Colour(photon);
    Trace_Secondary_Ray(ray, colour, weight);
}

SurfaceCrossing crossing_at(const PhotonLanding& landing, const Vector3& normal, double weight) {
    return {landing.ray, landing.hit.point, normal, landing.place.normal, weight};
}

Vector3 after_media(const PhotonLanding& landing, const Vector3& photon, bool indirect) {
    // A ray that is inside no object has no interior media to cross.
    if (landing.ray.interiors.empty() || !options.quality_flags.media) return photon;
    const InteriorMedia media(landing.ray);
    if (media.empty()) return photon;

    Colour colour = Make_Colour(photon);
    // Only indirect photons take the photon method, and only if it has been given steps. The rest
    // go through the ordinary media computation. Either way the colour is changed in place and
    // read back below.
    if (indirect && global_settings.photons.media_max_steps > 0) {
        Compute_Media_For_Photons(media.mix(), landing.ray, landing.hit, colour);
    } else {
        Compute_Media(media.mix(), landing.ray, landing.hit, colour, true);
    }
    return Rgb(colour);
}

Vector3 after_fading(const PhotonLanding& landing, const Vector3& photon) {
    const Interior* interior = landing.hit.object->interior.get();
    if (!interior) return photon;
    // Fading needs the ray to have been inside this interior, for only then is the hit's depth a
    // length travelled through it. The refraction factor applies on the way in as well.
    const bool fades = interior->fade_power > 0.0F && std::abs(interior->fade_distance) > epsilon &&
                       Ray_Find_Interior(landing.ray, interior);
    const Vector3 kept = photon * interior->refraction;
    return fades ? kept * Interior_Fade(*interior, landing.hit.depth) : kept;
}

// Unbent, but into or out of the object, so that a target within it is surrounded by its glass or its media.
void pass_straight_through(const PhotonLanding& landing, const Vector3& photon) {
    const SurfaceCrossing crossing = crossing_at(landing, landing.place.normal, landing.weight);
    const Interior* interior = landing.hit.object->interior.get();
    const Ray unchanged{landing.hit.point, landing.ray.direction, false, landing.ray.interiors};
    // The onward ray is taken without asking whether the boundary bends light. An object with no
    // interior leaves the ray's list of interiors as it was.
    send_on(interior ? Cross_Boundary(crossing, *interior).onward : unchanged, photon, landing.weight);
}

// Works from the first layer down, with the filter holding what the layers so far have let
// through, and stops once too little is left to matter. The mirrors go into the landing's scratch
// list, which is cleared first because it may hold those of another texture.
PhotonSurface evaluate_layers(const Texture& texture, const PhotonLanding& landing) {
    PhotonSurface surface;
    LayerFilter& filter = surface.filter;
    landing.mirrors.clear();
    const std::size_t count = Layer_Count(texture, landing.place);
    for (std::size_t i = 0; i < count && filter.weight > global_settings.adc_bailout; ++i) {
        if (i == most_texture_layers) Report_Error("Too many texture layers.");
        const auto [layer, place] = Layer_At(texture, landing.place, i);
        const Vector3 normal = Layer_Normal(layer, place, landing.hit);
        if (i == 0) surface.top_normal = normal;

        auto [pigment, found] = Compute_Pigment(layer.pigment, place.point, &landing.hit);
        Set_Rgb(pigment, Rgb(pigment) * filter.colour);
        // A filter of 0.3 and a transmit of 0.5 leave an opacity of 0.2. The cap keeps sums above
        // 1 from making it negative.
        const double opacity = 1.0 - std::min(1.0F, pigment.filter + pigment.transmit);
        surface.diffuse_colour += Rgb(pigment) * opacity * filter.weight;

        // Uses the filter's weight as it stands above this layer, so it must come before
        // pass_through. That call in turn needs the reflectivity worked out here.
        landing.mirrors.push_back(Reflection_Amount(layer.finish, Rgb(pigment), normal, landing.ray,
                                                    landing.hit.object->interior.get(),
                                                    filter.weight * landing.weight));
        // Where no pigment is found, the filter goes on to the next layer unchanged.
        if (found) filter.pass_through(pigment, layer.finish, landing.mirrors.back().reflectivity);
    }
    return surface;
}

bool bend(const SurfaceCrossing& crossing, Boundary& boundary, const Vector3& photon) {
    Colour colour = Make_Colour(photon);
    return Compute_Refraction(crossing, boundary, colour);
}

// Each primary covers about a third of the spectrum.
bool bend_spectrum(const SurfaceCrossing& crossing, Boundary& boundary, const Vector3& photon) {
    const int count = dispersion.count;
    bool totally_reflected = false;
    for (int i = 0; i < count; ++i) {
        // Elements are numbered from 1, and the former one is put back after each turn.
        const ScopedValue element(dispersion.element, i + 1);
        const Vector3 part = photon * (3.0 / count) * Dispersion_Colour(dispersion.element, count);
        // Parts with next to no light are not traced. The answer is that of the last element
        // traced, or false if there was none.
        if (Largest_Channel(part) > epsilon) totally_reflected = bend(crossing, boundary, part);
    }
    return totally_reflected;
}

// True for a total internal reflection.
bool refract(const PhotonLanding& landing, const PhotonSurface& surface, const Vector3& photon) {
    const SceneObject& object = *landing.hit.object;
    if (!Refracts_Photons(*photon_pass.light, object) || !object.interior || !options.quality_flags.refraction ||
        surface.filter.weight <= global_settings.adc_bailout) {
        return false;
    }
    const Vector3 filtered = photon * surface.filter.colour;
    // The weight falls with the strongest channel the layers let through, so later surfaces can
    // tell how little the path still matters.
    const double weight = Largest_Channel(surface.filter.colour) * landing.weight;
    const SurfaceCrossing crossing = crossing_at(landing, surface.top_normal, weight);
    Boundary boundary = Cross_Boundary(crossing, *object.interior);

    // Asked before bending, so that a boundary that splits light is not crossed by a single ray of
    // the whole colour.
    if (boundary.splits_light()) return bend_spectrum(crossing, boundary, filtered);
    if (boundary.bends_light()) return bend(crossing, boundary, filtered);
    Count(Counter::TransmittedRays);
    send_on(boundary.onward, filtered, weight);
    return false;
}

void reflect(const PhotonLanding& landing, const LayerReflection& mirror, const Vector3& photon) {
    if (!Reflects_Photons(*photon_pass.light, *landing.hit.object) || !options.quality_flags.reflection ||
        mirror.reflectivity == Vector3{}) {
        return;
    }
    Colour colour = Make_Colour(Mirrored_Colour(photon, mirror));
    const double weight = Largest_Channel(mirror.reflectivity) * mirror.weight;
    Trace_Reflected_Ray(crossing_at(landing, mirror.normal, weight), colour);
}

void refract_and_reflect(const PhotonLanding& landing, const PhotonSurface& surface, const Vector3& photon) {
    const bool totally_reflected = refract(landing, surface, photon);
    for (const LayerReflection& mirror : landing.mirrors) {
        // After a total internal reflection, mirrors with the top layer's normal are left out,
        // while a layer whose normal differs still reflects.
        if (!totally_reflected || !Is_Same_Normal(mirror.normal, surface.top_normal)) reflect(landing, mirror, photon);
    }
}

// A direction about the normal, likelier the nearer it is to it, and on the outside of the surface.
Vector3 photon_bounce_direction(const Vector3& normal, const Vector3& outside, std::size_t index) {
    constexpr double along_z = 0.999;
    Vector3 direction = Hemisphere_Directions()[index];
    // The table's directions lie about the z axis, so a normal almost along it can use them as
    // they are. Otherwise they are turned into a frame built on the normal.
    if (normal.z <= along_z) {
        const Vector3 side = Side_Vector(normal);
        direction = direction.x * side + direction.y * Normalised(Cross(normal, side)) + direction.z * normal;
    }
    // The layer's normal may lean away from that of the surface, so a direction about it can point
    // into the object. Such a direction is mirrored back out.
    return Normalised(Dot(direction, outside) < 0.0 ? Mirrored(direction, outside) : direction);
}

void bounce_diffusely(const PhotonLanding& landing, const Vector3& normal, const Vector3& photon) {
    constexpr std::size_t directions_used = 400;
    // The remainder keeps the index within the first 400 directions, from 0 to 399.
    const Vector3 direction =
        photon_bounce_direction(normal, landing.place.normal, photon_pass.bounces.next() % directions_used);
    send_on({landing.hit.point, direction, false, landing.ray.interiors}, photon, 1.0);
}

// Without a target a photon is not split. It takes one way, or is absorbed, by chance, and makes up for the ways not
// taken with its power. It is stored only after a diffuse bounce: caustics are the business of the aimed photons.
void play_roulette(const Texture& texture, const PhotonLanding& landing, PhotonSurface surface, const Vector3& photon) {
    // No mirrors means that no layer was evaluated, and the first mirror and first layer are both
    // needed below.
    if (landing.mirrors.empty()) return;
    // A copy, since its reflectivity may be scaled up below. Only the first layer's mirror can be
    // chosen.
    LayerReflection mirror = landing.mirrors.front();
    const double diffuse =
        std::abs(Luminance(surface.diffuse_colour)) * Layer_At(texture, landing.place, 0).layer.finish.diffuse;
    const double transmitted = surface.filter.weight;
    const double mirrored = std::abs(Luminance(mirror.reflectivity));
    const double survives = diffuse + transmitted + mirrored;
    if (survives <= global_settings.adc_bailout) return;

    // With 0.5 diffuse, 0.2 transmitted and 0.1 mirrored, the total is 0.8 + 0.5 = 1.3. A draw
    // below 0.5 bounces, below 0.7 goes through, below 0.8 is mirrored, and the rest is absorbed.
    const double total = survives + std::max(0.0, 1.0 - diffuse);
    const double draw = Random_Number() * random_number_scale * total;
    // Has to be set before the photon is sent on, because the next hit reads it. Without a target
    // Shade_Photon_Hit leaves the flag alone, so it gets there unchanged.
    const ScopedValue not_stored(photon_pass.arrived_straight, draw >= diffuse);
    if (draw < diffuse) {
        // In the example above the power is scaled by 1.3 / 0.5 = 2.6, which makes up for the
        // chance of 0.5 / 1.3 of coming this way. A share of zero cannot be drawn, so the division
        // holds.
        bounce_diffusely(landing, surface.top_normal, photon * surface.diffuse_colour * (total / diffuse));
    } else if (draw < diffuse + transmitted) {
        surface.filter.colour *= total / transmitted;
        refract(landing, surface, photon);
    } else if (draw < survives) {
        mirror.reflectivity *= total / mirrored;
        reflect(landing, mirror, photon);
    }
}

}  // namespace

void Compute_Photon_Texture(const Texture& texture, const PhotonLanding& landing, Vector3 photon) {
    const SceneObject& object = *landing.hit.object;
    const bool indirect = Trace_Level > 1 && !photon_pass.arrived_straight;
    // Comes before the path is lengthened, since a photon stored in a medium brings its own
    // distance from the ray's origin.
    photon = after_fading(landing, after_media(landing, photon, indirect));

    // Counts for the storing and for the rays sent on, and is undone on return. Otherwise the next
    // texture of a mix would add the same stretch again.
    const ScopedValue travelled(photon_pass.path_distance, photon_pass.path_distance + landing.hit.depth);
    if (indirect && !object.flags.has(ObjectFlag::PhotonCollectOff) && Object_Lit_By_Photon_Light(object)) {
        Store_Surface_Photon(landing.hit.point, landing.ray.origin, photon);
    }
    // The layers play no part here, so a pass-through object neither colours the photon by its
    // pigment nor reflects it.
    if (photon_pass.passed_through) return pass_straight_through(landing, photon);

    const PhotonSurface surface = evaluate_layers(texture, landing);
    if (photon_pass.target) {
        refract_and_reflect(landing, surface, photon);
    } else {
        play_roulette(texture, landing, surface, photon);
    }
}

}  // namespace corvel
