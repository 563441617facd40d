// What becomes of a photon at a plain texture: it is stored if it came there indirectly, and is sent on.
#pragma once

#include "render/shader_stacks.h"
#include "render/texture_map.h"

namespace corvel {

struct PhotonLanding {
    const Ray& ray;
    Intersection& hit;
    const TexturePoint& place;
    double weight;             // of the ray
    LitTextureBlock& mirrors;  // scratch space
};

// `photon` is the colour with which it set out along the ray.
void Compute_Photon_Texture(const Texture& texture, const PhotonLanding& landing, Vector3 photon);

}  // namespace corvel
