// The pattern inside a pigment, normal, texture or density: its keyword, then any number of modifiers.
#pragma once

#include "surface/normal.h"
#include "surface/pigment.h"
#include "surface/texture.h"

namespace corvel {

// These read no braces, and build on the pattern that the record already holds.
void Parse_Pattern_Body(Pigment& pigment);
void Parse_Pattern_Body(TNormal& normal);
void Parse_Pattern_Body(Texture& texture);
void Parse_Density_Pattern(Pigment& density);

// The inside of `pattern {}` in a function, which takes no maps.
void Parse_Pattern_Function(TPattern& pattern);

}  // namespace corvel
