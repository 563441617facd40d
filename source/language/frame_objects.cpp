/*
 * Completes parsed objects and enters them in the frame. Post-processing walks an object tree from
 * the top down: a parent settles its own textures and interior before its children are visited, so
 * that they can inherit what it has just been given. Lights are entered in the frame's light lists
 * on the way. Linking then moves the object, or the members of a split union one by one, into the
 * object list. It has to come second, since members that have left their union have no parent to
 * inherit from.
 */
#include "language/frame_objects.h"

#include <algorithm>
#include <cmath>

#include "base/messages.h"
#include "geometry/csg.h"
#include "geometry/shapes/blob.h"
#include "geometry/shapes/mesh.h"
#include "geometry/shapes/poly.h"
#include "geometry/shapes/quadric.h"
#include "geometry/shapes/text.h"
#include "language/statements/defaults.h"
#include "language/statements/object_photons.h"
#include "math/numeric.h"
#include "options/render_options.h"
#include "scene/frame.h"
#include "scene/light_source.h"
#include "surface/interior.h"
#include "surface/texture.h"

namespace corvel {
namespace {

// Fills one texture slot, chosen by the member pointer, if the child has left it empty. Only then
// is the parent's UV flag copied too; an object has a single such flag for both slots.
void inherit_texture(SceneObject& child, const SceneObject& parent, Shared<Texture> SceneObject::*texture) {
    if (child.*texture) return;
    child.*texture = parent.*texture;
    child.flags.set(parent.flags & ObjectFlag::UVMapping);
}

// The parent has already inherited from its own parent, so what it hands down reaches deeper
// levels as well. Flags are only added: a child cannot opt out of its parent's NoShadow.
void inherit(SceneObject& child, const SceneObject& parent) {
    constexpr Flags handed_down{ObjectFlag::NoReflection, ObjectFlag::NoImage, ObjectFlag::NoShadow,
                                ObjectFlag::MultiTexture};
    inherit_texture(child, parent, &SceneObject::texture);
    inherit_texture(child, parent, &SceneObject::interior_texture);
    if (!child.interior) child.interior = parent.interior;
    child.flags.set(parent.flags & handed_down);
    Inherit_Photon_Flags(child, parent);
}

// The cut faces of a cutaway take their look from the solids they lie in.
bool is_cut_face(const SceneObject* parent) {
    return parent && parent->methods == &CsgIntersectionMethods && parent->flags.has(ObjectFlag::MultiTexture);
}

// A parent that gets the default texture here passes it on to its children. One that is left
// without a texture hands none down, so each child is then tested in its own right.
void finish_textures(SceneObject& object, const SceneObject* parent) {
    if (!object.texture && !object.type.has_any({ObjectType::Textured, ObjectType::Light}) && !is_cut_face(parent)) {
        object.texture = Default_Texture();
    }
    if (!object.type.has_any({ObjectType::LightGroup, ObjectType::GroupedLight})) {
        Post_Textures(object.texture);
        Post_Textures(object.interior_texture);
    }
}

void check_area_light(LightSource& light) {
    if (light.orient) {
        if (!light.circular) {
            light.circular = true;
            Report_Warning(0, "Orient can only be used with circular area lights. This area light is now circular.");
        }
        // Only a warning: both axes stay as they are. Lengths that differ by no more than epsilon
        // count as equal.
        if (std::abs(Length(light.axis1) - Length(light.axis2)) > epsilon) {
            Report_Warning(0,
                           "When using orient, the two axes of the area light must be of equal length.\n"
                           "Only the length of the first axis will be used.");
        }
        if (light.size1 != light.size2) {
            Report_Warning(0, "When using orient, the two sample sizes for the area light should be equal.");
        }
    }
    // Comes after the orient step, so that a light just made circular is tested too: with 1 by 4
    // samples, circular ends as false.
    if (light.circular && (light.size1 < 2 || light.size2 < 2)) {
        Report_Warning(0, "Circular area lights must have more than one sample along each axis.");
        light.circular = false;
    }
}

void strip_projection_object(SceneObject& object) {
    // The exchange empties the slot and returns what was in it, so the warning appears only if
    // something was removed.
    if (std::exchange(object.interior, nullptr)) {
        Report_Warning(0, "Projected through objects can not have interior, interior removed.");
    }
    if (std::exchange(object.texture, nullptr)) {
        Report_Warning(0, "Projected through objects can not have texture, texture removed.");
    }
}

void finish_light(LightSource& light) {
    check_area_light(light);
    if (light.projected_through) strip_projection_object(*light.projected_through);
    // The list takes the light's address, so the light must stay in place; linking moves the
    // pointers to objects, not the objects. Each light goes to the front, which puts the newest
    // first. Post-processing a light twice would enter it twice.
    auto& list = light.type.has(ObjectType::GroupedLight) ? frame.group_light_list : frame.light_list;
    list.insert(list.begin(), &light);
}

// Old scenes give the interior's values in the finish.
void take_values_from_finish(Interior& interior, const Finish& finish) {
    // A negative value leaves the interior's own in place. An ior of 1.5 replaces it, together
    // with the dispersion; an ior of 0 is also taken, and then gives way to the atmosphere's in
    // finish_interior.
    if (finish.ior >= 0.0F) {
        interior.ior = finish.ior;
        interior.dispersion = finish.dispersion;
    }
    if (finish.caustics >= 0.0F) interior.caustics = finish.caustics;
    interior.refraction = finish.refraction;
}

// The members of a CSG object share one interior and all write to it, so the last of them has the last word.
void finish_interior(SceneObject& object) {
    if (!object.interior) object.interior = Create_Interior();
    Interior& interior = *object.interior;
    interior.hollow = object.flags.has(ObjectFlag::Hollow);
    if (object.texture && object.texture->is_plain()) {
        take_values_from_finish(interior, object.texture->top_layer().finish);
    }
    if (interior.ior == 0.0F) {
        interior.ior = static_cast<float>(frame.atmosphere_ior);
        interior.dispersion = static_cast<float>(frame.atmosphere_dispersion);
    }
}

void decide_opacity(SceneObject& object) {
    // Blobs and meshes have tests of their own, and the general rule below is not applied to them.
    // For other objects both textures must be opaque, and a missing interior texture is no
    // obstacle.
    if (object.methods == &BlobMethods) return Test_Blob_Opacity(static_cast<Blob&>(object));
    if (object.methods == &MeshMethods) return Test_Mesh_Opacity(static_cast<Mesh&>(object));
    const bool opaque = Textures_Are_Opaque(object.texture.get()) &&
                        (!object.interior_texture || Textures_Are_Opaque(object.interior_texture.get()));
    if (opaque) object.flags.set(ObjectFlag::Opaque);
}

void post_process_children(SceneObject& object) {
    for (const ObjectPtr& child : Children_Of(object)) Post_Process_Frame_Objects(*child, &object);
}

// The shapes whose own box is too loose, or whose test too slow, to do without the scene's bounds.
bool profits_from_bounds(const SceneObject& object) {
    if (object.methods == &QuadricMethods) return !static_cast<const Quadric&>(object).auto_bounded;
    return Is_Csg(object) || object.methods == &PolyMethods || object.methods == &TextMethods;
}

void remove_needless_bounds(SceneObject& object) {
    if (!options.remove_bounds || Bounding_List(object).empty() || profits_from_bounds(object)) return;
    object.bounds.clear();
    object.flags.clear(ObjectFlag::BoundedByClips);
    // Without the bounds the saved box applies again.
    if (object.unbounded_bbox) {
        object.bbox = *object.unbounded_bbox;
        object.unbounded_bbox = nullptr;
    }
    Report_Warning(0, "Unnecessary bounding object removed.");
}

bool casts_no_shadow(const ObjectPtr& object) {
    return object->type.has(ObjectType::Light) || object->flags.has(ObjectFlag::NoShadow);
}

// The union itself is not linked, so its bounds are dropped with it. Going back through
// Link_Frame_Objects also splits unions nested in this one and strips the children's own needless
// bounds.
void link_children(Csg& csg) {
    if (!csg.bounds.empty()) Report_Warning(0, "Bounded CSG union split.");
    for (ObjectPtr& child : csg.children) {
        child->type.clear(ObjectType::CsgMember);
        Link_Frame_Objects(std::move(child));
    }
}

}  // namespace

void Post_Process_Frame_Objects(SceneObject& object, const SceneObject* parent) {
    if (object.interior) Post_Process_Media(Writable(object.interior).media);
    // Such an object is not finished itself, but its children still have it as their parent and
    // inherit from it.
    if (object.type.has(ObjectType::LightsOnly)) return post_process_children(object);

    if (parent) inherit(object, *parent);
    finish_textures(object, parent);

    if (object.type.has(ObjectType::Light)) {
        finish_light(static_cast<LightSource&>(object));
    } else {
        finish_interior(object);
    }
    if (object.type.has(ObjectType::Compound)) post_process_children(object);

    if (Volume(object.bbox) > bound_huge) object.flags.set(ObjectFlag::Infinite);
    decide_opacity(object);
}

void Link_Frame_Objects(ObjectPtr object) {
    remove_needless_bounds(*object);
    if (object->methods == &CsgUnionMethods) {
        auto& csg = static_cast<Csg&>(*object);
        if (std::ranges::all_of(csg.children, casts_no_shadow)) csg.flags.set(ObjectFlag::NoShadow);
        // Clips belong to the union and would be lost if its members were linked singly, so a
        // clipped union stays whole.
        if (csg.clips.empty() && options.bounding && csg.split) return link_children(csg);
    }
    frame.object_list.push_back(std::move(object));
}

// Objects were appended as they were linked, so A, B, C becomes C, B, A. Call it once, after the
// last link: a second call would restore the old order.
void Finish_Object_List() {
    std::reverse(frame.object_list.begin(), frame.object_list.end());
}

}  // namespace corvel
