// The uses of a picture on a surface: as colours, as a choice of textures, as bumps and as a pattern.
// Points are in the pattern's space.
#pragma once

#include "math/vector.h"
#include "surface/normal.h"
#include "surface/pigment.h"
#include "surface/texture.h"

namespace corvel {

PigmentSample Image_Map_Colour(const Vector3& point, const Pigment& pigment);

const Texture& Material_Map_Texture(const Vector3& point, const Texture& texture);

Vector3 Bump_Map_Normal(const Vector3& point, const TNormal& tnormal, const Vector3& normal);

// In 0..1.
double Image_Pattern_Value(const Vector3& point, const TPattern& pattern);

}  // namespace corvel
