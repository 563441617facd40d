// The colour of a plain texture at a hit: its layers from the top down, each lit by ambient, indirect and direct light,
// then what is seen through them and what they mirror.
#pragma once

#include "math/colour.h"
#include "render/shader.h"
#include "render/texture_map.h"

namespace corvel {

constexpr std::size_t most_texture_layers = 100;

// What the layers evaluated so far let through to whatever lies below them.
struct LayerFilter {
    Vector3 colour = Uniform_Vector(1.0);
    double weight = 1.0;

    void pass_through(const Colour& pigment, const Finish& finish, const Vector3& reflectivity);
};

Colour Compute_Lit_Texture(const Texture& texture, const TexturePoint& place, const Shading& shading);

}  // namespace corvel
