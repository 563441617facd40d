/*
 * Reads the run of modifiers that ends an object statement and applies each to the object as soon
 * as it is read. Parse_Object_Modifiers keeps calling read_modifier, which picks a handler by
 * keyword and tries transformations and bare colours last, until a word is no modifier. Since
 * nothing is collected first, the written order counts: a texture before uv_mapping is an error,
 * and linking bounds with existing clips closes both lists. The object's box is narrowed once,
 * after the run, and then the closing brace is read.
 */
#include "language/statements/object_modifiers.h"

#include <iterator>

#include "geometry/csg.h"
#include "geometry/shapes/quadric.h"
#include "geometry/shapes/quadric_bounds.h"
#include "language/parsing.h"
#include "language/statements/defaults.h"
#include "language/statements/media_statements.h"
#include "language/statements/object_photons.h"
#include "language/statements/object_statements.h"
#include "language/statements/texture_statements.h"
#include "language/statements/transform_statements.h"
#include "options/render_options.h"

namespace corvel {
namespace {

void read_texture(SceneObject& object, Shared<Texture>& stack) {
    object.type.set(ObjectType::Textured);
    Layer_Textures(stack, Parse_Texture_Block());
}

void read_quick_colour(SceneObject& object) {
    // Read before the test, so that the colour's tokens are used up even when it is ignored. It is
    // kept only below language version 150, on a plain texture that the object already has, with
    // the quick_colours quality flag on.
    const Colour colour = Read_Colour();
    if (language_version < 150 && object.texture && object.texture->is_plain() && options.quality_flags.quick_colours) {
        Writable(object.texture).top_layer().pigment.quick_colour = colour;
    } else {
        Report_Warning(0, "Quick color belongs in texture. Color ignored.");
    }
}

// Lends the object's three surface parts to the parser and takes them back, so the statement works
// on what the object already had. The texture may still be empty afterwards, hence the test before
// the object is marked as textured.
void read_material(SceneObject& object) {
    Material material{std::move(object.texture), std::move(object.interior), std::move(object.interior_texture)};
    Parse_Material_Statement(material);
    object.texture = std::move(material.texture);
    object.interior = std::move(material.interior);
    object.interior_texture = std::move(material.interior_texture);
    if (object.texture) object.type.set(ObjectType::Textured);
}

// The new objects keep their order but go before the old ones: [A] with [B, C] becomes [B, C, A].
void put_in_front(ObjectList& list, ObjectList objects) {
    list.insert(list.begin(), std::move_iterator(objects.begin()), std::move_iterator(objects.end()));
}

// With no clips the flag stays off, so bounds and clips can still be added afterwards.
void link_bounds_to_clips(SceneObject& object) {
    object.flags.set(ObjectFlag::BoundedByClips, !object.clips.empty());
}

void read_bounds(SceneObject& object) {
    Expect_Open_Brace();
    if (object.flags.has(ObjectFlag::BoundedByClips)) Report_Error("Cannot add bounds after linking bounds and clips.");
    if (Accept(TokenId::ClippedBy)) {
        if (!object.bounds.empty()) Report_Error("Cannot link clips with previous bounds.");
        link_bounds_to_clips(object);
    } else {
        put_in_front(object.bounds, Parse_Object_List());
    }
    Expect_Close_Brace();
}

void read_clips(SceneObject& object) {
    Expect_Open_Brace();
    if (object.flags.has(ObjectFlag::BoundedByClips)) Report_Error("Cannot add clips after linking bounds and clips.");
    if (Accept(TokenId::BoundedBy)) {
        if (!object.clips.empty()) Report_Error("Cannot link bounds with previous clips.");
        // The bounds become the clips: `bounded_by { A } clipped_by { bounded_by }` ends with
        // clips [A], no bounds and the flag on. The swap must precede the link, which looks at
        // whether there are clips.
        object.clips.swap(object.bounds);
        link_bounds_to_clips(object);
    } else {
        put_in_front(object.clips, Parse_Object_List());
        // The methods pointer tells the real type, which makes the cast valid. The new clips are
        // already in the list when the quadric's box is computed again.
        if (object.methods == &QuadricMethods) Compute_Quadric_BBox(static_cast<Quadric&>(object), unlimited_extent);
    }
    Expect_Close_Brace();
}

void invert(SceneObject& object) {
    if (object.type.has(ObjectType::Patch)) Report_Warning(0, "Cannot invert a patch object.");
    Invert_Scene_Object(object);
}

void read_switch_if_allowed(SceneObject& object, ObjectType permission, ObjectFlag flag, const char* keyword) {
    if (!object.type.has(permission)) Report_Keyword_Not_With(keyword, "this object");
    object.flags.set(flag, Read_Switch());
}

// HollowGiven marks an object that had the keyword itself. A CSG object passes its value down but
// skips such members, so a sphere with `hollow off` keeps it inside a union with `hollow on`.
void read_hollow(SceneObject& object) {
    const bool hollow = Read_Switch();
    object.flags.set(ObjectFlag::Hollow, hollow);
    object.flags.set(ObjectFlag::HollowGiven);
    if (Is_Csg(object)) Set_Flag_In_CSG_Children(object, ObjectFlag::Hollow, hollow, ObjectFlag::HollowGiven);
}

// Unlike Set_Flag_In_CSG_Children, this also sets the flag on the CSG objects themselves and
// overrides what a member had been given.
void Set_Flag_In_CSG_Tree(SceneObject& object, ObjectFlag flag, bool on) {
    object.flags.set(flag, on);
    if (!Is_Csg(object)) return;
    for (const ObjectPtr& child : Children_Of(object)) Set_Flag_In_CSG_Tree(*child, flag, on);
}

void map_textures_by_uv(SceneObject& object) {
    if (object.texture) Report_Error("uv_mapping must be specified before texture.");
    object.flags.set(ObjectFlag::UVMapping);
}

void read_split_union(SceneObject& object) {
    if (object.methods != &CsgUnionMethods) Report_Error("split_union found in non-union object.\n");
    static_cast<Csg&>(object).split = Read_Int() != 0;
}

void cut_away_textures(SceneObject& object) {
    if (object.methods != &CsgIntersectionMethods) {
        Report_Error("cutaway_textures can only be used with intersection and difference.");
    }
    object.flags.set(ObjectFlag::MultiTexture);
}

// The modifiers that have no one keyword.
bool read_transformation_or_colour(SceneObject& object) {
    if (const auto transformation = Accept_Transformation()) {
        Apply_Transformation(object, *transformation);
        return true;
    }
    if (!Starts_Colour(Peek_Token().id)) return false;
    read_quick_colour(object);
    return true;
}

// False, with the token pushed back, at the first word that is no modifier.
bool read_modifier(SceneObject& object) {
    switch (Next_Word()) {
        case TokenId::Texture: read_texture(object, object.texture); break;
        case TokenId::InteriorTexture: read_texture(object, object.interior_texture); break;
        case TokenId::Pigment:
        case TokenId::Normal:
        case TokenId::Finish:
            // Parse_Layer_Items reads the keyword itself and goes on through the adjoining blocks
            // of these three kinds.
            Push_Back_Token();
            object.type.set(ObjectType::Textured);
            Parse_Layer_Items(object.texture);
            break;
        case TokenId::Interior: Parse_Interior_Statement(object.interior); break;
        case TokenId::Material: read_material(object); break;
        case TokenId::BoundedBy: read_bounds(object); break;
        case TokenId::ClippedBy: read_clips(object); break;
        case TokenId::Inverse: invert(object); break;
        case TokenId::NoShadow: object.flags.set(ObjectFlag::NoShadow); break;
        case TokenId::NoImage: object.flags.set(ObjectFlag::NoImage, Read_Switch()); break;
        case TokenId::NoReflection: object.flags.set(ObjectFlag::NoReflection, Read_Switch()); break;
        case TokenId::Sturm:
            read_switch_if_allowed(object, ObjectType::SturmAllowed, ObjectFlag::Sturm, "sturm");
            break;
        case TokenId::Hierarchy:
            read_switch_if_allowed(object, ObjectType::HierarchyAllowed, ObjectFlag::Hierarchy, "hierarchy");
            break;
        case TokenId::Hollow: read_hollow(object); break;
        case TokenId::DoubleIlluminate:
            Set_Flag_In_CSG_Tree(object, ObjectFlag::DoubleIlluminate, Read_Switch());
            break;
        case TokenId::UvMapping: map_textures_by_uv(object); break;
        case TokenId::SplitUnion: read_split_union(object); break;
        case TokenId::CutawayTextures: cut_away_textures(object); break;
        case TokenId::Photons: Parse_Object_Photons(object); break;
        case TokenId::LightSource: Report_Error("Light source must be defined using new syntax.");
        default: Push_Back_Token(); return read_transformation_or_colour(object);
    }
    return true;
}

// Takes the box that the objects of the list have in common, if that is smaller than the object's own.
template <typename Predicate>
void tighten_box(BoundingBox& box, const ObjectList& list, Predicate sets_a_limit) {
    // Starting from no limit, a list without a limiting member leaves the box alone. The result
    // replaces the box as a whole; the two are not intersected.
    Extent limits = unlimited_extent;
    for (const ObjectPtr& member : list) {
        if (sets_a_limit(*member)) limits = Overlap(limits, Extent_Of(member->bbox));
    }
    if (Volume(box) > Volume(limits)) box = Make_BBox(limits);
}

// The box is narrowed by the bounds and the clips. Should the bounds be removed later, the box that the clips alone
// give is kept for then; once narrowed, the object's box no longer holds all of the shape.
void narrow_box(SceneObject& object) {
    const auto holds_inside = [](const SceneObject& bound) { return !bound.flags.has(ObjectFlag::Inverse); };
    // If an earlier run narrowed this object, the box kept then is the right start, as the current
    // one is already cut by the bounds.
    BoundingBox unbounded = object.unbounded_bbox ? *object.unbounded_bbox : object.bbox;
    tighten_box(unbounded, object.clips, Box_Holds_Inside);
    tighten_box(object.bbox, object.bounds, holds_inside);
    tighten_box(object.bbox, object.clips, Box_Holds_Inside);
    // Take volumes of 1000 for the shape, 500 for the clips and 200 for the bounds: the box
    // without bounds comes to 500 and the object's to 200, so the first is kept. With bounds of
    // 600 both come to 500, and nothing is kept.
    const bool narrowed = !object.bounds.empty() && Volume(unbounded) > Volume(object.bbox);
    object.unbounded_bbox = narrowed ? Make_Cloned<BoundingBox>("bounding box", unbounded) : nullptr;
}

}  // namespace

void Parse_Object_Modifiers(SceneObject& object) {
    while (read_modifier(object)) {
    }
    // Has to wait for the end of the run, because bounds and clips may come anywhere in it. The
    // texture test below waits too, so interior_texture may be written before texture.
    narrow_box(object);

    if (object.interior_texture && !object.texture) Report_Error("Interior texture requires an exterior texture.");
    Expect_Close_Brace();
}

void Parse_Layer_Items(Shared<Texture>& texture) {
    // Only a plain texture has its top layer changed in place. Otherwise a default texture is laid
    // on first, and the blocks fill that in.
    if (!texture || !texture->is_plain()) Cover_Textures(texture, Default_Texture());

    TextureLayer& layer = Writable(texture).top_layer();
    while (true) {
        switch (Next_Word()) {
            case TokenId::Pigment: Parse_Pigment_Block(layer.pigment); break;
            case TokenId::Normal: Parse_Normal_Block(layer.normal); break;
            case TokenId::Finish: Parse_Finish_Statement(layer.finish); break;
            default: return Push_Back_Token();
        }
    }
}

// A member with the skip flag shields everything below it too. A nested CSG object without it is
// only passed through: the shapes in it get the flag, its own stays as it was.
void Set_Flag_In_CSG_Children(SceneObject& csg, ObjectFlag flag, bool on, ObjectFlag skip) {
    for (const ObjectPtr& child : Children_Of(csg)) {
        if (child->flags.has(skip)) continue;
        if (Is_Csg(*child)) {
            Set_Flag_In_CSG_Children(*child, flag, on, skip);
        } else {
            child->flags.set(flag, on);
        }
    }
}

}  // namespace corvel
