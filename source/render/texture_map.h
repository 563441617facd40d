// Finds the plain textures that apply at a hit, through blob components, mesh vertices, cut surfaces and texture maps,
// and mixes what a caller makes of each: its lit colour, the light it lets pass, or the fate of a photon.
#pragma once

#include "geometry/object.h"
#include "geometry/weighted_texture.h"
#include "math/colour.h"
#include "scene/global_settings.h"
#include "surface/image_map.h"
#include "surface/texture.h"

namespace corvel {

// A texture that encloses the one being evaluated. The chain lives on the call stack, innermost first.
struct NestedTexture {
    const Texture& texture;
    const NestedTexture* outer;
    int depth;
};

struct TextureCover;

// Where a texture is evaluated.
struct TexturePoint {
    Vector3 point;
    Vector3 normal;      // the surface's own, facing the ray
    double share = 1.0;  // of this texture in the mix
    const NestedTexture* nest = nullptr;
    const TextureCover* cover = nullptr;  // the layers over the patterned texture that led here
};

// The layers of a plain texture that cover a patterned one, and where they are evaluated: outside its pattern.
struct TextureCover {
    const Array<TextureLayer>& layers;
    TexturePoint place;
};

// A layer of a plain texture as it is evaluated, counting the layers that cover it from the top.
struct PlacedLayer {
    const TextureLayer& layer;
    const TexturePoint& place;
};

inline std::size_t Layer_Count(const Texture& texture, const TexturePoint& place) {
    return texture.layers.size() + (place.cover ? place.cover->layers.size() : 0);
}

inline PlacedLayer Layer_At(const Texture& texture, const TexturePoint& place, std::size_t i) {
    if (place.cover) {
        if (i < place.cover->layers.size()) return {place.cover->layers[i], place.cover->place};
        i -= place.cover->layers.size();
    }
    return {texture.layers[i], place};
}

// Turns the hit's normal to face the ray, lists the hit's textures and returns where to evaluate them.
TexturePoint Build_Texture_List(Intersection& hit, const Ray& ray, Array<WeightedTexture>& textures);

// The nest to use for the textures within this one. `link` provides the room.
const NestedTexture* Nest_Within(NestedTexture& link);

// The normal as the layer perturbs it. The transformations of the enclosing textures apply to its bumps too.
Vector3 Layer_Normal(const TextureLayer& layer, const TexturePoint& place, Intersection& hit);

// The mix of `evaluate(plain_texture, its_place)` over the plain textures that this one leads to.
template <typename Evaluator>
Colour do_texture_map(const Texture& texture, const TexturePoint& place, Intersection& hit, const Evaluator& evaluate) {
    if (texture.is_plain()) {
        if (!texture.below) return evaluate(texture, place);
        const TextureCover cover{texture.layers, place};
        TexturePoint under = place;
        under.cover = &cover;
        return do_texture_map(*texture.below, under, hit, evaluate);
    }
    if (texture.type == Pattern_Type::None) return {1.0F, 1.0F, 1.0F, 1.0F, 1.0F};

    NestedTexture link{texture, place.nest, 0};
    const NestedTexture* const nest = Nest_Within(link);
    const auto part = [&](const Texture& inner, const Vector3& point, double share) {
        return do_texture_map(inner, {point, place.normal, place.share * share, nest, place.cover}, hit, evaluate) *
               share;
    };

    if (texture.type == Pattern_Type::UVMapping) {
        const UVVector uv = Surface_UV(hit);
        return part(texture.blend_map->entries.front().texture(), {uv.u, uv.v, 0.0}, 1.0);
    }

    const Vector3 point = Warp_Point(place.point, texture);
    if (texture.type == Pattern_Type::ImageMap) return part(Material_Map_Texture(point, texture), point, 1.0);

    const Blend_Map& map = *texture.blend_map;
    if (texture.type == Pattern_Type::Average) {
        double total = 0.0;
        for (const Blend_Map_Entry& entry : map.entries) total += entry.value;
        Colour mix;
        if (total == 0.0) return mix;
        for (const Blend_Map_Entry& entry : map.entries) mix += part(entry.texture(), point, entry.value / total);
        return mix;
    }

    const BlendPair pair = Find_Blend_Map_Entries(Evaluate_TPat(texture, point, &hit), map);
    Colour mix = part(pair.current->texture(), point, pair.fraction);
    if (!pair.is_single()) mix += part(pair.previous->texture(), point, 1.0 - pair.fraction);
    return mix;
}

// The mix over all the textures of a hit that weigh enough to matter. `textures` is scratch space.
template <typename Evaluator>
Colour Mix_Hit_Textures(Intersection& hit, const Ray& ray, Array<WeightedTexture>& textures,
                        const Evaluator& evaluate) {
    TexturePoint place = Build_Texture_List(hit, ray, textures);
    Colour mix;
    for (const auto& [texture, weight] : textures) {
        if (weight < global_settings.adc_bailout) continue;
        place.share = weight;
        mix += do_texture_map(*texture, place, hit, evaluate) * weight;
    }
    return mix;
}

}  // namespace corvel
