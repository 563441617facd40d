// The statements that describe a surface. Each reader starts after its keyword. A `_Block` reader takes the braces
// too; of the `_Statement` readers only that of materials does.
#pragma once

#include "base/memory.h"
#include "language/statements/finish_statement.h"
#include "surface/material.h"
#include "surface/texture.h"

namespace corvel {

Shared<Texture> Parse_Texture_Statement();
Shared<Texture> Parse_Texture_Block();

// These modify what they are given, unless the text begins with an identifier, which replaces it. A null normal
// starts from the default one.
void Parse_Pigment_Statement(Pigment& pigment);
void Parse_Pigment_Block(Pigment& pigment);
void Parse_Normal_Statement(Cloned<TNormal>& normal);
void Parse_Normal_Block(Cloned<TNormal>& normal);

void Parse_Material_Statement(Material& material);

}  // namespace corvel
