// Blobs and meshes may give their parts textures of their own, which the shader mixes.
#pragma once

#include <algorithm>

#include "geometry/object.h"
#include "geometry/weighted_texture.h"
#include "surface/texture.h"

namespace corvel {

// A null entry stands for the object's own texture.
using PartTextures = Array<Shared<Texture>>;

inline const Texture* Part_Texture(const SceneObject& object, const PartTextures& textures, int index) {
    const bool has_own = index >= 0 && index < std::ssize(textures) && textures[index];
    return has_own ? textures[index].get() : object.texture.get();
}

// Nothing can be added to a part's texture any more, so all copies of the object go on sharing a uniform one.
inline void Transform_Part_Textures(PartTextures& textures, const Transform& transform) {
    for (Shared<Texture>& texture : textures) {
        if (texture && !Is_Uniform(*texture)) Transform_Textures(texture, transform);
    }
}

inline void Test_Part_Opacity(SceneObject& object, const PartTextures& textures) {
    const auto blocks_light = [](const Shared<Texture>& texture) {
        return !texture || Textures_Are_Opaque(texture.get());
    };
    object.flags.set(ObjectFlag::Opaque, blocks_light(object.texture) && std::ranges::all_of(textures, blocks_light));
}

}  // namespace corvel
