/*
 * Supplies the steps that the templates in the header build on. Build_Texture_List orients the
 * normal and picks the textures of a hit; do_texture_map then descends through each, calling
 * Nest_Within at every patterned level to lengthen the chain of enclosing textures. Layer_Normal
 * uses that chain at the bottom to bring the surface normal into the space of the bumps and back.
 */
#include "render/texture_map.h"

#include "base/language_version.h"
#include "base/messages.h"
#include "geometry/csg.h"
#include "geometry/shapes/blob.h"
#include "geometry/shapes/mesh.h"
#include "options/render_options.h"

namespace corvel {

namespace {

constexpr int deepest_texture_nest = 101;

// Up to this version the bumps of a texture within a map ignore the map's transformations.
bool normals_follow_nest() {
    constexpr int last_version_without = 310;
    return language_version > last_version_without;
}

// Lists the textures of an object whose parts have their own, and says whether it is such an object.
bool list_part_textures(const Intersection& hit, Array<WeightedTexture>& textures) {
    const SceneObject& object = *hit.object;
    if (hit.csg_parent) {
        // An object's own texture takes precedence, and the caller then lists it as a single
        // texture.
        if (object.texture) return false;
        Determine_CSG_Textures(*hit.csg_parent, hit.point, textures);
    } else if (object.methods == &BlobMethods) {
        Determine_Blob_Textures(static_cast<const Blob&>(object), hit.point, textures);
    } else if (object.methods == &MeshMethods) {
        Determine_Mesh_Textures(static_cast<const Mesh&>(object), hit, textures);
    } else {
        return false;
    }
    return true;
}

// Recurses to the outermost texture first, because the transformations must be applied in the
// order in which the point met them.
Vector3 warp_into_nest(const Vector3& normal, const NestedTexture* nest) {
    return nest ? Warp_Normal(warp_into_nest(normal, nest->outer), nest->texture) : normal;
}

// Undoes the innermost transformation first, the reverse of warp_into_nest.
Vector3 unwarp_out_of_nest(Vector3 normal, const NestedTexture* nest) {
    for (; nest; nest = nest->outer) normal = Unwarp_Normal(normal, nest->texture);
    return normal;
}

}  // namespace

TexturePoint Build_Texture_List(Intersection& hit, const Ray& ray, Array<WeightedTexture>& textures) {
    const SceneObject& object = *hit.object;
    const Vector3 own_normal = Surface_Normal(hit);
    const Vector3 outwards = object.flags.has(ObjectFlag::Inverse) ? -own_normal : own_normal;
    // A ray running along the outward normal is leaving the object. With outwards (0, 0, 1) and
    // direction (0, 0, 1) the product is 1, and the normal becomes (0, 0, -1).
    const bool from_inside = Dot(outwards, ray.direction) > 0.0;
    hit.normal = from_inside ? -outwards : outwards;

    TexturePoint place{hit.point, hit.normal};
    if (object.flags.has(ObjectFlag::UVMapping)) {
        hit.uv = Surface_UV(hit);
        // Only the place of evaluation moves to UV space; hit.point stays in the scene, where the
        // part textures are looked up.
        place.point = {hit.uv.u, hit.uv.v, 0.0};
    }

    textures.clear();
    if (object.flags.has(ObjectFlag::MultiTexture) && list_part_textures(hit, textures)) return place;
    const Shared<Texture>& texture = from_inside && object.interior_texture ? object.interior_texture : object.texture;
    if (texture) textures.push_back({texture.get(), 1.0});
    return place;
}

const NestedTexture* Nest_Within(NestedTexture& link) {
    // Without a chain, Layer_Normal leaves the normal unwarped.
    if (!normals_follow_nest()) return nullptr;
    // The outermost texture has depth 1, so depth 101 still passes and 102 is an error.
    link.depth = link.outer ? link.outer->depth + 1 : 1;
    if (link.depth > deepest_texture_nest) Report_Error("Too many nested textures.");
    return &link;
}

Vector3 Layer_Normal(const TextureLayer& layer, const TexturePoint& place, Intersection& hit) {
    if (!layer.normal || !options.quality_flags.normals) return place.normal;

    // do_texture_map hands down a point already warped by the enclosing textures but the normal as
    // it was, so the normal has to catch up first.
    Vector3 normal = Perturb_Normal(warp_into_nest(place.normal, place.nest), *layer.normal, place.point, &hit);
    if (normals_follow_nest() && layer.normal->flags.has(PatternFlag::NO_BUMP_SCALE)) {
        normal = Normalised_Or(normal, place.normal);
    }
    return unwarp_out_of_nest(normal, place.nest);
}

}  // namespace corvel
