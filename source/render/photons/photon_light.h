// The light that the photons around a point stand for, on a surface or within a medium.
#pragma once

#include "render/light_models.h"
#include "render/media/media_mix.h"
#include "render/photons/photon_map.h"
#include "render/shader.h"

namespace corvel {

inline bool Collects_Photons(const SceneObject& object) {
    return !photon_maps.surface.photons.empty() && !object.flags.has(ObjectFlag::PhotonCollectOff);
}

inline bool Collects_Photons(const MediaMix& media) {
    return !photon_maps.media.photons.empty() && !media.ignores_photons;
}

// What one layer sends back along the ray.
Vector3 Surface_Photon_Light(const LitSurface& surface, const Shading& shading);

// What a medium sends along a ray of the direction `view`, per unit of scattering.
Vector3 Media_Photon_Light(const MediaMix& media, const Vector3& point, const Vector3& view);

void Free_Gather_Lists();

}  // namespace corvel
