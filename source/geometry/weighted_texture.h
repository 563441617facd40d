// Several textures can apply at one point of a blob, a mesh or a cut surface, each with a share of the result.
#pragma once

namespace corvel {

struct Texture;

struct WeightedTexture {
    const Texture* texture = nullptr;
    double weight = 1.0;
};

}  // namespace corvel
