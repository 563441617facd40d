// The shader's working storage. Shading a hit traces further rays, whose hits are shaded in turn, so each hit takes a
// level of its own; the levels keep their memory, and after the first few rays nothing is allocated any more.
#pragma once

#include <cstddef>

#include "base/memory.h"
#include "geometry/weighted_texture.h"
#include "math/vector.h"
#include "scene/light_source.h"

namespace corvel {

// What one light does at a hit, worked out once for all its textures and layers.
struct LightCacheEntry {
    bool ray_done = false;
    bool shadow_done = false;  // the colour has been through the shadow test
    IncidentLight incident;
};

// The frame's lights in their order, then those of the object's light groups.
using LightCache = Array<LightCacheEntry>;

// How one layer of a texture mirrors its surroundings.
struct LayerReflection {
    Vector3 normal;
    Vector3 reflectivity;
    double weight = 0.0;  // of the mirror ray
    double exponent = 1.0;
};

// The mirroring layers of the plain texture being shaded. Their rays are traced after the last layer.
using LitTextureBlock = Array<LayerReflection>;

struct ShaderLevel {
    Array<WeightedTexture> textures;
    LightCache lights;
    LitTextureBlock mirrors;
};

struct ShaderStacks {
    Array<Owned<ShaderLevel>> levels;
    std::size_t in_use = 0;
};

inline ShaderStacks shader_stacks;

// The next free level, for the length of a scope. It still holds whatever its last user left.
class BorrowedLevel {
public:
    BorrowedLevel() {
        if (shader_stacks.in_use == shader_stacks.levels.size()) [[unlikely]] {
            shader_stacks.levels.push_back(Make_Owned<ShaderLevel>("shader level"));
        }
        level_ = shader_stacks.levels[shader_stacks.in_use++].get();
    }
    BorrowedLevel(const BorrowedLevel&) = delete;
    BorrowedLevel& operator=(const BorrowedLevel&) = delete;
    ~BorrowedLevel() { --shader_stacks.in_use; }

    ShaderLevel* operator->() const { return level_; }

private:
    ShaderLevel* level_;
};

}  // namespace corvel
