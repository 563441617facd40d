// A texture is what a surface looks like: either layers of pigment, normal and finish, or a pattern that chooses
// among other textures.
//
// Textures are copied on write. Copying a `Shared<Texture>` shares the record, and whoever wants to change one goes
// through `Writable`, so a crowd of objects with the same plain texture holds a single record.
#pragma once

#include "base/memory.h"
#include "math/transform.h"
#include "surface/finish.h"
#include "surface/normal.h"
#include "surface/pattern.h"
#include "surface/pigment.h"

namespace corvel {

struct TextureLayer {
    Pigment pigment;
    Cloned<TNormal> normal;  // null for a smooth surface
    Finish finish;
    bool no_bump_scale = false;  // handed to the normal at post-processing
};

struct Texture : TPattern {
    Array<TextureLayer> layers;        // of a plain texture, the top one first; empty otherwise
    Array<Shared<Texture>> materials;  // what a material map chooses from
    // Of a plain texture, a patterned texture that its layers cover; it shows where they let light through.
    Shared<Texture> below;

    // What `Post_Textures` made of this texture, kept so that all its holders share that too.
    Shared<Texture> finished_copy;
    // The uniform texture of which this is merely a moved copy. The move matters only to a pattern that is added
    // later; if none is, `Post_Textures` goes back to sharing the original.
    Shared<Texture> unmoved;

    bool is_plain() const { return type == Pattern_Type::Plain; }
    TextureLayer& top_layer() { return layers.front(); }
    const TextureLayer& top_layer() const { return layers.front(); }
};

// A plain texture of one layer, whose pigment has no type yet.
Shared<Texture> Create_Texture();

// The texture, which must not be null, as a record that no one else holds.
Texture& Writable(Shared<Texture>& texture);

// True when the texture looks the same wherever it is moved.
bool Is_Uniform(const Texture& texture);

// These accept a null texture, and leave its other holders unaffected.
void Transform_Textures(Shared<Texture>& texture, const Transform& transform);
void Post_Textures(Shared<Texture>& texture);

void Set_No_Bump_Scale(Shared<Texture>& texture);

// Puts `top` over `stack`; either may be null. Patterned textures cannot be layered.
void Layer_Textures(Shared<Texture>& stack, Shared<Texture> top);

// Lays the plain texture `top` over `stack`, which may be patterned.
void Cover_Textures(Shared<Texture>& stack, Shared<Texture> top);

// True when a post-processed texture lets no light through anywhere; false for null.
bool Textures_Are_Opaque(const Texture* texture);

}  // namespace corvel
