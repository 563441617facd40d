// What the two syntaxes of `texture` share. Each `Accept_` reader says whether it found its item; if not, it has read
// nothing.
#pragma once

#include "base/memory.h"
#include "surface/texture.h"

namespace corvel {

// A pigment, normal or finish identifier, which replaces that part of the top layer.
bool Accept_Part_Identifier(Shared<Texture>& texture, bool warn_of_placement);

// A `pigment`, `normal` or `finish` block for the top layer, or a transformation of all layers.
bool Accept_Texture_Item(Shared<Texture>& texture);

// A `tiles` or `material_map` texture with its transformations; null when neither comes next.
Shared<Texture> Accept_Tiles_Or_Material_Map();

// Any number of transformations and `no_bump_scale`.
void Parse_Texture_Transforms(Shared<Texture>& texture);

// Gives a null normal the default normal's values, or new ones.
TNormal& Ensure_Normal(Cloned<TNormal>& normal);

// The syntax below version 3.0, in which the keywords of pigments, normals and finishes stand loose in the texture.
Shared<Texture> Parse_Texture_Body();

}  // namespace corvel
