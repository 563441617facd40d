/*
 * Decides what a photon does when its ray hits something, and turns a photon that comes to rest
 * into an entry of one of the photon maps. Both halves read the one global photon_pass, whose
 * light must be set before anything is stored. A hit goes through Shade_Photon_Hit to the texture
 * code, once for each texture of the mix, and that code may call back to store the photon with the
 * path length so far.
 */
#include "render/photons/photon_pass.h"

#include <algorithm>

#include "base/scoped_value.h"
#include "base/statistics.h"
#include "geometry/csg.h"
#include "math/numeric.h"
#include "render/photons/photon_map.h"
#include "render/photons/photon_texture.h"
#include "render/trace.h"

namespace corvel {
namespace {

// Objects are compared by address, and one counts as lying within itself, so a target that is no
// CSG object still matches.
bool Object_In_CSG_Tree(const SceneObject& object, const SceneObject& tree) {
    const auto holds_it = [&](const ObjectPtr& child) { return Object_In_CSG_Tree(object, *child); };
    return &object == &tree || (Is_Csg(tree) && std::ranges::any_of(Children_Of(tree), holds_it));
}

bool is_current_target(const SceneObject& object) {
    return object.flags.has(ObjectFlag::PhotonTarget) && Object_In_CSG_Tree(object, *photon_pass.target);
}

// Each texture of a mix takes its share of the photon.
void meet_textures(Intersection& hit, const Vector3& photon, const Ray& ray, double weight) {
    const BorrowedLevel level;
    Mix_Hit_Textures(hit, ray, level->textures, [&](const Texture& texture, const TexturePoint& place) {
        Compute_Photon_Texture(texture, {ray, hit, place, weight, level->mirrors}, photon * place.share);
        return Colour{};
    });
}

// A photon carries all the light that falls between it and its neighbours.
void store_photon(PhotonMap& map, const Vector3& point, const Vector3& from, const Vector3& colour, double beyond) {
    // The spread is a width, so its square is the area the photon stands for. With an angular
    // spacing of 0.01 and a path of 20, the width is 0.2 and the power is scaled by 0.04.
    const double fading = Light_Fading(*photon_pass.light, photon_pass.path_distance + beyond);
    Add_Photon(map, point, Normalised_Or(from - point, {0.0, 1.0, 0.0}),
               colour * fading * Square(photon_pass.spread(beyond)));
}

}  // namespace

bool Shade_Photon_Hit(Intersection& hit, const Vector3& photon, const Ray& ray, double weight) {
    PhotonPass& pass = photon_pass;
    if (!pass.target) {
        meet_textures(hit, photon, ray, weight);
        return true;
    }

    // Straight from the light, a photon that meets another target first is left to that target's own turn.
    const bool straight = Trace_Level == 1 || pass.passed_through;
    const bool passes = straight && hit.object->flags.has(ObjectFlag::PhotonPassThrough);
    // Returning before reached_target is set keeps such a photon from counting as a hit for its
    // ring.
    if (straight && !passes && !is_current_target(*hit.object)) return false;

    pass.reached_target = true;
    const ScopedValue arrived(pass.arrived_straight, straight);
    // The old value has already been read for `straight`. Both flags go back on return, because
    // rays sent on from here may meet further objects and set their own.
    const ScopedValue passed(pass.passed_through, passes);
    meet_textures(hit, photon, ray, weight);
    return true;
}

void Store_Surface_Photon(const Vector3& point, const Vector3& from, const Vector3& colour) {
    Count(Counter::SurfacePhotonsStored);
    store_photon(photon_maps.surface, point, from, colour, 0.0);
}

void Store_Media_Photon(const Vector3& point, const Vector3& from, const Vector3& colour, double distance) {
    Count(Counter::MediaPhotonsStored);
    store_photon(photon_maps.media, point, from, colour, distance);
}

bool Object_Lit_By_Photon_Light(const SceneObject& object) {
    // A grouped light shines only on objects that list it, any other light on all that have not
    // opted out.
    if (!photon_pass.light->type.has(ObjectType::GroupedLight)) return !object.flags.has(ObjectFlag::NoGlobalLights);
    return std::ranges::find(object.light_list, photon_pass.light) != object.light_list.end();
}

}  // namespace corvel
