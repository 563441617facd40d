/*
 * Reads one light, or a group of lights, from the scene text and builds the scene object. For a
 * light, position and colour come first; a loop then takes one keyword or transformation at a time
 * until a word fits neither, and that word is pushed back for the closing brace check. Keywords
 * write straight into the light, so their order matters, and work that needs the final values
 * waits until the loop has ended. A group reads its members first, then its own keywords, and
 * hands its global lights setting down to the members last.
 */
#include "language/statements/light_statements.h"

#include <algorithm>
#include <cmath>

#include "geometry/csg.h"
#include "geometry/scene_calls.h"
#include "language/parsing.h"
#include "language/statements/blend_map_statements.h"
#include "language/statements/object_photons.h"
#include "language/statements/object_statements.h"
#include "language/statements/transform_statements.h"
#include "math/numeric.h"
#include "scene/light_source.h"

namespace corvel {

namespace {

// Puts the cone's defaults in place, so `spotlight` has to stand before `radius`, `falloff` and
// `tightness`; written after them it would overwrite their values. Both widths are kept as
// cosines: 30 degrees becomes about 0.866 and 45 degrees about 0.707, so the narrower angle has
// the larger number.
void make_spotlight(LightSource& light) {
    light.light_type = LightType::Spot;
    light.tightness = 0.0;
    light.radius = std::cos(Radians(30.0));
    light.falloff = std::cos(Radians(45.0));
}

// Here the widths are plain distances, not cosines, so the inner radius is the smaller number.
void make_cylinder_light(LightSource& light) {
    light.light_type = LightType::Cylinder;
    light.tightness = 0.0;
    light.radius = 0.75;
    light.falloff = 1.0;
    light.parallel = true;
}

// Tests the type as it stands when the keyword is read, so `spotlight` or `cylinder` must already
// have been seen.
void require_beam(const LightSource& light, const char* keyword) {
    if (light.light_type != LightType::Spot && light.light_type != LightType::Cylinder) {
        Report_Keyword_Not_With(keyword, "standard light source");
    }
}

// An angle for a spotlight, a distance for a cylinder light.
double read_beam_width(const LightSource& light, const char* keyword) {
    require_beam(light, keyword);
    const double width = Read_Float();
    return light.light_type == LightType::Spot ? std::cos(Radians(width)) : width;
}

// Checks only for one point per axis. The stricter limit for a circular light is tested in
// Parse_Light_Source_Statement, because `circular` may be written before or after `area_light`.
void read_area(LightSource& light) {
    light.area_light = true;
    light.axis1 = Read_Vector();
    Skip_Optional_Comma();
    light.axis2 = Read_Vector();
    Skip_Optional_Comma();
    light.size1 = Read_Int();
    Skip_Optional_Comma();
    light.size2 = Read_Int();
    if (light.size1 < 1 || light.size2 < 1) Report_Error("Area light must have at least 1 point per axis.");
}

// Reduces a whole colour map to one light colour by adding the entries, each weighted by its
// position in the map. Red at 0.5 and green at 1.0 give <0.5, 1, 0>; an entry at 0 adds nothing.
Colour sum_of_map(const Blend_Map& map) {
    Vector3 sum;
    for (const Blend_Map_Entry& entry : map.entries) sum += entry.value * Rgb(entry.colour());
    return Make_Colour(sum);
}

// The object of `looks_like` or `projected_through`. Its modifiers act after it has been moved to its place.
ObjectPtr read_light_object(LightSource& light, const Vector3* place) {
    Expect_Open_Brace();
    ObjectPtr object = Expect_Object();
    // `looks_like` passes the light's centre as it is at this moment, while `projected_through`
    // passes null and its object stays where it was written.
    if (place) Translate_Scene_Object(*object, *place, Make_Translation_Transform(*place));
    Parse_Object_Modifiers(*object);

    light.type.clear(ObjectType::Patch);
    light.flags.set({ObjectFlag::NoShadow, ObjectFlag::PhotonPassThrough});
    return object;
}

void read_looks_like(LightSource& light) {
    if (light.looks_like()) Report_Error("Only one looks_like allowed per light_source.");
    ObjectPtr object = read_light_object(light, &light.centre);
    object->flags.set(ObjectFlag::NoShadow);
    // The light takes over these two type bits from its visible object. This has to follow
    // read_light_object, which clears Patch on the light.
    light.type.set(object->type & Flags{ObjectType::Patch, ObjectType::Textured});
    light.children.push_back(std::move(object));
}

void read_projected_through(LightSource& light) {
    if (light.projected_through) Report_Error("Only one projected through allowed per light_source.");
    light.projected_through = read_light_object(light, nullptr);
}

// Inside this block `area_light` is a bare switch for photons; it leaves the light's own area
// settings alone.
void read_light_photons(LightSource& light) {
    Expect_Open_Brace();
    for (;;) {
        switch (Next_Word()) {
            case TokenId::AreaLight: light.photon_area_light = true; break;
            case TokenId::Reflection: Set_Photon_Reflection(light, Read_Int() != 0); break;
            case TokenId::Refraction: Set_Photon_Refraction(light, Read_Int() != 0); break;
            default: Push_Back_Token(); return Expect_Close_Brace();
        }
    }
}

// Returns false when the next word starts no transformation, which is what ends the keyword loops
// of both lights and groups.
bool accept_transformation(SceneObject& object) {
    const auto transformation = Accept_Transformation();
    if (transformation) Apply_Transformation(object, *transformation);
    return transformation.has_value();
}

bool read_light_keyword(LightSource& light) {
    switch (Next_Word()) {
        case TokenId::Spotlight: make_spotlight(light); break;
        case TokenId::Cylinder: make_cylinder_light(light); break;
        // The light has a single type, so this replaces an earlier `spotlight` or `cylinder`, and
        // beam keywords after it are reported.
        case TokenId::Shadowless: light.light_type = LightType::Shadowless; break;
        case TokenId::Parallel: light.parallel = true; break;
        case TokenId::PointAt:
            // A parallel light may be aimed without being a beam, but `parallel` must already have
            // been read.
            if (!light.parallel) require_beam(light, "point_at");
            light.points_at = Read_Vector();
            break;
        case TokenId::Radius: light.radius = read_beam_width(light, "radius"); break;
        case TokenId::Falloff: light.falloff = read_beam_width(light, "falloff"); break;
        case TokenId::Tightness:
            require_beam(light, "tightness");
            light.tightness = Read_Float();
            break;
        case TokenId::AreaLight: read_area(light); break;
        case TokenId::Adaptive: light.adaptive = Read_Int(); break;
        case TokenId::Jitter: light.jitter = true; break;
        case TokenId::Orient:
            light.orient = true;
            // The flag is kept even when the warning is given. The test sees only what has been
            // read so far, so `area_light` has to come first to avoid the warning.
            if (!light.area_light) Report_Warning(0, "Orient only affects area_light");
            break;
        case TokenId::Circular:
            light.circular = true;
            if (!light.area_light) Report_Warning(0, "Circular only affects area_light");
            break;
        case TokenId::FadeDistance: light.fade_distance = Read_Float(); break;
        case TokenId::FadePower: light.fade_power = Read_Float(); break;
        case TokenId::MediaAttenuation: light.media_attenuation = Read_Switch(); break;
        case TokenId::MediaInteraction: light.media_interaction = Read_Switch(); break;
        case TokenId::ColourMap: light.colour = sum_of_map(*Read_Colour_Map()); break;
        case TokenId::LooksLike: read_looks_like(light); break;
        case TokenId::ProjectedThrough: read_projected_through(light); break;
        case TokenId::Photons: read_light_photons(light); break;
        // The word is no keyword of a light, so it is put back and tried as the start of a
        // transformation.
        default: Push_Back_Token(); return accept_transformation(light);
    }
    return true;
}

void read_group_members(Csg& group) {
    while (ObjectPtr member = Dispatch_Object_Statement()) {
        if (member->type.has(ObjectType::Light)) member->type.set(ObjectType::GroupedLight);
        member->type.set(ObjectType::CsgMember);
        group.children.push_back(std::move(member));
    }
    // Leaves the last member written at the front: A, B, C becomes C, B, A.
    std::reverse(group.children.begin(), group.children.end());
}

bool read_group_keyword(Csg& group) {
    switch (Next_Word()) {
        case TokenId::Photons: Parse_Object_Photons(group); break;
        // The flag is the reverse of the keyword. `global_lights` alone reads as 1.0 and clears
        // the flag; a value of 0.5 or less sets it.
        case TokenId::GlobalLights: group.flags.set(ObjectFlag::NoGlobalLights, Read_Optional_Float(1.0) <= 0.5); break;
        default: Push_Back_Token(); return accept_transformation(group);
    }
    return true;
}

}  // namespace

ObjectPtr Parse_Light_Source_Statement() {
    Expect_Open_Brace();
    // A declared light is returned as it is: no closing brace is read here, and the aiming and the
    // circular check below are skipped.
    if (ObjectPtr copy = Parse_Shape_Object_Identifier()) return copy;

    Owned<LightSource> light = Create_Light_Source();
    light->centre = Read_Vector();
    Skip_Optional_Comma();
    light->colour = Read_Colour();
    while (read_light_keyword(*light)) {
    }
    Expect_Close_Brace();

    // The direction is worked out only now, from the final centre and target, since keywords and
    // transformations in the loop may change either.
    Aim_Light_Source(*light, light->points_at - light->centre);
    if (light->circular && (light->size1 <= 1 || light->size2 <= 1)) {
        Report_Error("Circular area light must have more than 1 point per axis");
    }
    return light;
}

ObjectPtr Parse_Light_Group_Statement() {
    Expect_Open_Brace();
    Owned<Csg> group = Create_CSG_Union();
    group->type.set(ObjectType::LightGroup);
    // A group shuts out global lights unless `global_lights` says otherwise.
    group->flags.set(ObjectFlag::NoGlobalLights);

    read_group_members(*group);
    // Set-up and bounding box need the full member list, and both are done before the loop below
    // can apply a transformation to the group.
    Setup_Light_Group(*group);
    Compute_CSG_BBox(*group);
    while (read_group_keyword(*group)) {
    }

    // Runs after the loop because `global_lights` may have changed the group's flag; done earlier,
    // the members would get the default instead.
    Set_Flag_In_CSG_Children(*group, ObjectFlag::NoGlobalLights, group->flags.has(ObjectFlag::NoGlobalLights),
                             ObjectFlag::PhotonTarget);
    Expect_Close_Brace();
    return group;
}

}  // namespace corvel
