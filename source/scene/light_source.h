// A light source is a scene object, so that it can be declared, grouped and transformed like any other. It has a
// surface only when it `looks_like` something.
#pragma once

#include <optional>

#include "geometry/object.h"
#include "math/colour.h"
#include "math/vector.h"

namespace corvel {

enum class LightType { Point = 1, Spot, Shadowless, Cylinder };

struct LightSource : CompoundObject {
    SceneObject* looks_like() const { return children.empty() ? nullptr : children.front().get(); }

    ObjectPtr projected_through;  // the light reaches only what lies behind this object

    LightType light_type = LightType::Point;
    Colour colour{1.0F, 1.0F, 1.0F};
    Vector3 centre{};
    Vector3 points_at{0.0, 0.0, 1.0};
    Vector3 direction{};  // from the centre towards points_at, of unit length
    bool parallel = false;

    // For a spotlight the radius and the falloff are cosines, for a cylinder light distances from its axis.
    double radius = 0.0;   // full brightness within
    double falloff = 0.0;  // darkness beyond
    double tightness = 0.0;

    double fade_distance = 0.0;
    double fade_power = 0.0;

    bool area_light = false;
    Vector3 axis1{0.0, 0.0, 1.0};
    Vector3 axis2{0.0, 1.0, 0.0};
    int size1 = 0;  // samples along each axis
    int size2 = 0;
    int adaptive = 100;  // levels of subdivision that are always made
    bool jitter = false;
    bool orient = false;
    bool circular = false;
    bool photon_area_light = false;

    bool media_attenuation = false;
    bool media_interaction = true;

    // The frame-level object that last blocked this light; it very likely blocks the next shadow ray too.
    mutable const SceneObject* last_shadow_object = nullptr;

    std::optional<std::size_t> buffer_index;  // which light buffer is this light's, if it has one

    bool casts_shadows() const { return light_type != LightType::Shadowless || projected_through; }
};

extern const ObjectMethods LightSourceMethods;

Owned<LightSource> Create_Light_Source();

// Sets the direction, normalised unless it has no length.
void Aim_Light_Source(LightSource& light, const Vector3& direction);

// The way from a point to a light.
struct LightPath {
    Vector3 direction;  // of unit length
    double distance = 0.0;
};

struct IncidentLight {
    LightPath path;
    Vector3 colour;  // what would arrive if nothing stood in the way
};

IncidentLight Light_Ray_To_Point(const LightSource& light, const Vector3& point);

// The way from the point to one place on an area light.
LightPath Path_To_Light_Sample(const LightSource& light, const Vector3& sample, const Vector3& point);

// The share of the light's colour that its cone or beam sends to a point, which sees it in the direction `to_light`.
double Light_Profile(const LightSource& light, const Vector3& point, const Vector3& to_light);

// The factor by which the light has faded after a distance.
double Light_Fading(const LightSource& light, double distance);

// The share of the light's colour that its cone or beam and its fading leave at the point where the path starts.
double Light_Attenuation(const LightSource& light, const Vector3& point, const LightPath& path);

}  // namespace corvel
