// The `fog`, `rainbow` and `sky_sphere` blocks. Each reader starts after its keyword.
#pragma once

#include "surface/atmosphere.h"

namespace corvel {

Fog Parse_Fog_Statement();
Rainbow Parse_Rainbow_Statement();
Sky_Sphere Parse_Sky_Sphere_Statement();

}  // namespace corvel
