/*
 * Lets a light act as a scene object and works out how much of it reaches a point. As an object it
 * leaves hits and containment to its looks_like shape, and carries that shape and
 * projected_through along when it moves. For lighting, Light_Ray_To_Point finds the direct path to
 * the source, takes the cone or beam and the fading from it, and for parallel light returns a
 * parallel path instead. Nothing here looks for objects in the way.
 */
#include "scene/light_source.h"

#include <cmath>

#include "geometry/shape_support.h"
#include "math/numeric.h"

namespace corvel {

namespace {

// A hit names the looks_like object itself, so the light is never asked for a normal or UV coordinates.
bool All_Light_Source_Intersections(const LightSource& light, const Ray& ray, IntersectionStack& hits) {
    const SceneObject* shape = light.looks_like();
    return shape && Ray_Passes_Bounds(ray, Bounding_List(*shape)) && All_Intersections(*shape, ray, hits);
}

bool Inside_Light_Source(const Vector3& point, const LightSource& light) {
    return light.looks_like() && Inside_Scene_Object(point, *light.looks_like());
}

void Translate_Light_Source(LightSource& light, const Vector3& offset, const Transform& transform) {
    light.centre += offset;
    light.points_at += offset;
    for (SceneObject* object : {light.looks_like(), light.projected_through.get()}) {
        if (object) Translate_Scene_Object(*object, offset, transform);
    }
}

void Transform_Light_Source(LightSource& light, const Transform& transform) {
    light.centre = Transform_Point(light.centre, transform);
    light.points_at = Transform_Point(light.points_at, transform);
    light.axis1 = Transform_Direction(light.axis1, transform);
    light.axis2 = Transform_Direction(light.axis2, transform);
    // A transform that scales also changes the length of the direction, while the cone and beam
    // tests need a unit vector, so it is aimed anew.
    Aim_Light_Source(light, Transform_Direction(light.direction, transform));
    for (SceneObject* object : {light.looks_like(), light.projected_through.get()}) {
        if (object) Transform_Scene_Object(*object, transform);
    }
}

void Invert_Light_Source(LightSource& light) {
    if (light.looks_like()) Invert_Scene_Object(*light.looks_like());
}

constexpr ShapeMethods<LightSource> light_source_methods{
    .all_intersections = All_Light_Source_Intersections,
    .inside = Inside_Light_Source,
    .translate = Translate_Light_Source,
    .transform = Transform_Light_Source,
    .invert = Invert_Light_Source,
};

double smoothstep(double t) {
    return t * t * (3.0 - 2.0 * t);
}

double spot_profile(const LightSource& light, const Vector3& to_light) {
    // The light's direction and to_light run opposite ways, hence the minus: the cosine is 1 on
    // the axis and negative behind the light.
    const double cosine = -Dot(light.direction, to_light);
    if (cosine <= 0.0) return 0.0;

    const double brightness = std::pow(cosine, light.tightness);
    if (light.radius <= 0.0 || cosine >= light.radius) return brightness;
    if (cosine < light.falloff) return 0.0;
    // Cosines shrink outwards, so the radius is the larger value: with radius 0.9 and falloff 0.7,
    // a cosine of 0.8 gives smoothstep(0.5) = 0.5. Equal values cannot divide by zero, as one of
    // the two tests above has then returned.
    return brightness * smoothstep((cosine - light.falloff) / (light.radius - light.falloff));
}

double beam_profile(const LightSource& light, const Vector3& point) {
    const Vector3 offset = point - light.centre;
    const double along = Dot(offset, light.direction);
    if (along <= 0.0) return 0.0;

    const double off_axis = Length(offset - along * light.direction);
    if (off_axis >= light.falloff) return 0.0;

    const double inwards = 1.0 - off_axis / light.falloff;
    const double brightness = std::pow(inwards, light.tightness);
    if (light.radius <= 0.0 || off_axis <= light.radius) return brightness;
    // Here the point lies between radius and falloff, so the divisor is above zero. With radius 1,
    // falloff 2 and a point 1.5 off the axis, inwards is 0.25 and the divisor 0.5, which gives
    // smoothstep(0.5) = 0.5.
    return brightness * smoothstep(inwards / (1.0 - light.radius / light.falloff));
}

LightPath direct_path(const LightSource& light, const Vector3& source, const Vector3& point) {
    const Vector3 to_source = source - point;
    if (light.light_type == LightType::Cylinder) {
        const Vector3 up_the_beam = Normalised_Or(source - light.points_at, {});
        // The distance is measured along the beam, so points on one cross-section share it; it is
        // negative for a point beyond the source.
        return {up_the_beam, Dot(to_source, up_the_beam)};
    }
    const double distance = Length(to_source);
    return {distance > 0.0 ? to_source / distance : Vector3{}, distance};
}

// Parallel light comes from the plane through the source that stands across its direction.
LightPath parallel_path(const LightSource& light, const Vector3& source, const LightPath& direct) {
    const Vector3 direction = light.area_light ? Normalised_Or(source - light.points_at, {}) : -light.direction;
    // Projecting the direct path gives the distance to that plane: 5 at a cosine of 0.8 becomes 4.
    return {direction, direct.distance * Dot(direct.direction, direction)};
}

}  // namespace

const ObjectMethods LightSourceMethods = Make_Methods<light_source_methods>();

Owned<LightSource> Create_Light_Source() {
    Owned<LightSource> light = Create_Shape<LightSource>("light_source", LightSourceMethods,
                                                         {ObjectType::Patch, ObjectType::Compound, ObjectType::Light});
    light->flags = ObjectFlag::NoShadow;
    return light;
}

void Aim_Light_Source(LightSource& light, const Vector3& direction) {
    light.direction = Length(direction) > epsilon ? Normalised(direction) : direction;
}

IncidentLight Light_Ray_To_Point(const LightSource& light, const Vector3& point) {
    const LightPath direct = direct_path(light, light.centre, point);
    // The attenuation uses the direct path even for parallel light: against the light's own
    // direction a spotlight's cosine would be 1 at every point, and its cone would have no edge.
    return {light.parallel ? parallel_path(light, light.centre, direct) : direct,
            Rgb(light.colour) * Light_Attenuation(light, point, direct)};
}

LightPath Path_To_Light_Sample(const LightSource& light, const Vector3& sample, const Vector3& point) {
    const LightPath direct = direct_path(light, sample, point);
    return light.parallel ? parallel_path(light, sample, direct) : direct;
}

double Light_Profile(const LightSource& light, const Vector3& point, const Vector3& to_light) {
    if (light.light_type == LightType::Spot) return spot_profile(light, to_light);
    return light.light_type == LightType::Cylinder ? beam_profile(light, point) : 1.0;
}

double Light_Fading(const LightSource& light, double distance) {
    const bool fades = light.fade_power > 0.0 && std::abs(light.fade_distance) > epsilon;
    // The 2 makes the factor exactly 1 at fade_distance and lets it approach 2 close to the light.
    // With a fade distance of 10 and a power of 2, a distance of 20 gives 2 / (1 + 4) = 0.4.
    return fades ? 2.0 / (1.0 + std::pow(distance / light.fade_distance, light.fade_power)) : 1.0;
}

double Light_Attenuation(const LightSource& light, const Vector3& point, const LightPath& path) {
    const double share = Light_Profile(light, point, path.direction);
    return share > 0.0 ? share * Light_Fading(light, path.distance) : share;
}

}  // namespace corvel
