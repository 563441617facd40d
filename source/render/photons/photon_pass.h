// The photon in flight: where it came from, which objects it may meet first, and how it is stored where it lands.
#pragma once

#include "geometry/object.h"
#include "math/colour.h"
#include "scene/light_source.h"
#include "surface/random.h"

namespace corvel {

struct PhotonPass {
    const LightSource* light = nullptr;
    const SceneObject* target = nullptr;  // none for photons that go wherever chance takes them
    double spacing = 0.0;                 // between neighbours: a distance for a parallel light, otherwise an angle
    double path_distance = 0.0;           // from the light

    bool passed_through = false;    // the object being hit lets the photon straight through
    bool arrived_straight = false;  // it has met only such objects, so ordinary lighting accounts for it
    bool reached_target = false;    // some photon has, since this was last cleared

    RandomSequence bounces{};  // picks the directions of diffuse bounces

    // The distance between neighbours, `beyond` further along the path.
    double spread(double beyond = 0.0) const { return light->parallel ? spacing : spacing * (path_distance + beyond); }
};

inline PhotonPass photon_pass;

// The photon pass's counterpart of Shade_Hit. False if the photon is dropped for having missed its target.
bool Shade_Photon_Hit(Intersection& hit, const Vector3& photon, const Ray& ray, double weight);

// `from` is the origin of the ray that brought the photon, and `distance` how far beyond it a medium stopped it.
void Store_Surface_Photon(const Vector3& point, const Vector3& from, const Vector3& colour);
void Store_Media_Photon(const Vector3& point, const Vector3& from, const Vector3& colour, double distance);

// Whether the light that is shooting shines on the object.
bool Object_Lit_By_Photon_Light(const SceneObject& object);

// A unit vector at right angles to a unit axis.
inline Vector3 Side_Vector(const Vector3& axis) {
    const bool near_z = std::abs(axis.z) > 0.9;
    return Normalised(Cross(axis, near_z ? Vector3{0.0, 1.0, 0.0} : Vector3{0.0, 0.0, 1.0}));
}

// A switch must be on for the light or the object, and off for neither.
inline bool Refracts_Photons(const LightSource& light, const SceneObject& object) {
    const Flags<ObjectFlag> either = light.flags | object.flags;
    return either.has(ObjectFlag::PhotonRefractionOn) && !either.has(ObjectFlag::PhotonRefractionOff);
}

inline bool Reflects_Photons(const LightSource& light, const SceneObject& object) {
    const Flags<ObjectFlag> either = light.flags | object.flags;
    return either.has(ObjectFlag::PhotonReflectionOn) && !either.has(ObjectFlag::PhotonReflectionOff);
}

}  // namespace corvel
