// The shapes that follow control points, a picture or a font: `bicubic_patch`, `sphere_sweep`, `height_field`, `text`.
#pragma once

#include "geometry/object.h"

namespace corvel {

ObjectPtr Parse_Bicubic_Patch_Statement();
ObjectPtr Parse_Sphere_Sweep_Statement();
ObjectPtr Parse_Height_Field_Statement();

// Starts before the opening brace, because `ttf` comes even before an object identifier.
ObjectPtr Parse_Text_Statement();

}  // namespace corvel
