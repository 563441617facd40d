/*
 * Keeps texture records shared until one has to change, and builds, moves and finishes them.
 * Changes to a record go through `Writable`, which splits it from its other holders and drops
 * results derived from its old contents. `Post_Textures` works down through layers, materials, map
 * entries and the texture below, and leaves the finished record where later holders of the same
 * original find it. `Textures_Are_Opaque` reads flags set by that step, so it must come
 * afterwards.
 */
#include "surface/texture.h"

#include <algorithm>
#include <utility>

#include "base/language_version.h"
#include "base/messages.h"
#include "image/image.h"

namespace corvel {
namespace {

bool has_untyped_pigment(const Texture& texture) {
    return std::ranges::any_of(texture.layers,
                               [](const TextureLayer& layer) { return layer.pigment.type == Pattern_Type::None; });
}

void post_layer(TextureLayer& layer) {
    Post_Pigment(layer.pigment);
    if (!layer.normal) return;
    // The flag goes on before `Post_Tnormal`, so that it is already there when the normal is
    // finished.
    if (layer.no_bump_scale) layer.normal->flags.set(PatternFlag::NO_BUMP_SCALE);
    Post_Tnormal(*layer.normal);
}

void post_map_entries(Texture& texture) {
    for (Blend_Map_Entry& entry : texture.blend_map->entries) {
        auto& inner = std::get<Shared<Texture>>(entry.contents);
        // Has to precede `Post_Textures`: setting the flag goes through `Writable`, which would
        // clear `POST_DONE` again.
        if (texture.flags.has(PatternFlag::NO_BUMP_SCALE)) Set_No_Bump_Scale(inner);
        Post_Textures(inner);
    }
}

// The caller must be the sole holder of this record. Materials and the texture below may have
// other holders, so they go through `Post_Textures`, which may point them at another record.
void post_in_place(Texture& texture) {
    for (TextureLayer& layer : texture.layers) post_layer(layer);
    for (Shared<Texture>& material : texture.materials) Post_Textures(material);
    Post_Textures(texture.below);
    if (texture.blend_map) {
        post_map_entries(texture);
    } else if (texture.type == Pattern_Type::Average) {
        Report_Error("No texture map in averaged texture.");
    }
    texture.flags.set(PatternFlag::POST_DONE);
}

}  // namespace

Shared<Texture> Create_Texture() {
    Shared<Texture> texture = Make_Shared<Texture>("texture");
    texture->type = Pattern_Type::Plain;
    texture->layers.emplace_back();
    return texture;
}

// The copy is shallow: `below`, the materials and the blend map still point to shared records, and
// changing one of those textures needs a `Writable` call of its own.
Texture& Writable(Shared<Texture>& texture) {
    if (texture.use_count() > 1) texture = Make_Shared<Texture>("texture", *texture);
    texture->finished_copy = nullptr;
    texture->unmoved = nullptr;
    texture->flags.clear(PatternFlag::POST_DONE);
    return *texture;
}

bool Is_Uniform(const Texture& texture) {
    return texture.is_plain() && !texture.below && std::ranges::all_of(texture.layers, [](const TextureLayer& layer) {
               return layer.pigment.type == Pattern_Type::Plain && !layer.normal;
           });
}

void Transform_Textures(Shared<Texture>& texture, const Transform& transform) {
    if (!texture) return;
    // Fetched before `Writable` clears it. After several moves it still names the first, unmoved
    // record, since a change made through `Writable` in between would have dropped it.
    Shared<Texture> unmoved = texture->unmoved;
    // Remembering the original pays only if someone else holds it too.
    if (!unmoved && texture.use_count() > 1 && Is_Uniform(*texture)) unmoved = texture;
    Texture& own = Writable(texture);
    own.unmoved = std::move(unmoved);
    if (!own.is_plain()) Transform_TPattern(own, transform);
    for (TextureLayer& layer : own.layers) {
        Transform_TPattern(layer.pigment, transform);
        if (layer.normal) Transform_TPattern(*layer.normal, transform);
    }
    Transform_Textures(own.below, transform);
}

// A record that others hold is never finished in place: a later statement may yet build on it as it was declared.
void Post_Textures(Shared<Texture>& texture) {
    // The temporary copy keeps the target alive while the assignment may release the very record
    // that `unmoved` sits in.
    if (texture && texture->unmoved) texture = Shared<Texture>(texture->unmoved);
    if (!texture || texture->flags.has(PatternFlag::POST_DONE)) return;
    if (!texture->finished_copy && texture.use_count() == 1) return post_in_place(*texture);

    // This extra hold keeps the old record alive and makes `Writable` below copy it. With three
    // holders of A, the first turns its copy into B and notes B in A; the other two then pick up
    // B, and A stays as declared.
    const Shared<Texture> original = texture;
    if (original->finished_copy) {
        texture = original->finished_copy;
        return;
    }
    post_in_place(Writable(texture));
    // Each object that lacks a pigment gets a warning of its own.
    if (!has_untyped_pigment(*original)) original->finished_copy = texture;
}

// The texture must not be null. Testing the flag first avoids splitting a shared record for
// nothing. A patterned texture keeps the flag itself until `post_map_entries` hands it down.
void Set_No_Bump_Scale(Shared<Texture>& texture) {
    if (texture->is_plain()) {
        if (!texture->top_layer().no_bump_scale) Writable(texture).top_layer().no_bump_scale = true;
    } else if (!texture->flags.has(PatternFlag::NO_BUMP_SCALE)) {
        Writable(texture).flags.set(PatternFlag::NO_BUMP_SCALE);
    }
}

void Layer_Textures(Shared<Texture>& stack, Shared<Texture> top) {
    if (!top) return;
    if (stack) {
        if (!stack->is_plain()) Report_Error("Cannot layer over a patterned texture.");
        if (!top->is_plain()) Report_Error("Cannot layer a patterned texture over another.");
    }
    // Counts the layers that will have something beneath them. Three layers over a stack give 3;
    // with no stack the bottom one is left out, giving 2.
    const auto upper_layers = std::ssize(top->layers) - (stack ? 0 : 1);
    if (language_version <= 310) {
        for (int i = 0; i < upper_layers; ++i) Convert_Filter_To_Transmit(Writable(top).layers[i].pigment);
    }
    if (stack) {
        Texture& own = Writable(top);
        // Layers run from the top down, so those of the stack go at the end, and what lay below
        // the stack now lies below them all.
        own.layers.insert(own.layers.end(), stack->layers.begin(), stack->layers.end());
        own.below = stack->below;
    }
    stack = std::move(top);
}

void Cover_Textures(Shared<Texture>& stack, Shared<Texture> top) {
    if (!stack || stack->is_plain()) return Layer_Textures(stack, std::move(top));
    Texture& own = Writable(top);
    if (language_version <= 310) {
        // All the layers are converted here, since even the lowest one covers the patterned
        // texture.
        for (TextureLayer& layer : own.layers) Convert_Filter_To_Transmit(layer.pigment);
    }
    own.below = std::move(stack);
    stack = std::move(top);
}

bool Textures_Are_Opaque(const Texture* texture) {
    if (!texture) return false;
    // A material map is opaque only if every material is and the image has no edge beyond which
    // nothing is chosen.
    if (texture->type == Pattern_Type::ImageMap) {
        return !texture->image().once && std::ranges::all_of(texture->materials, [](const Shared<Texture>& material) {
            return Textures_Are_Opaque(material.get());
        });
    }
    // One opaque layer, or an opaque texture below, is enough to stop the light. A patterned
    // texture of another kind has no layers and so counts as not opaque.
    return Textures_Are_Opaque(texture->below.get()) ||
           std::ranges::any_of(texture->layers, [](const TextureLayer& layer) {
               return !layer.pigment.flags.has(PatternFlag::HAS_FILTER);
           });
}

}  // namespace corvel
