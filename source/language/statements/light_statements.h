// The `light_source` and `light_group` blocks. Each reader starts after its keyword.
#pragma once

#include "geometry/object.h"

namespace corvel {

ObjectPtr Parse_Light_Source_Statement();
ObjectPtr Parse_Light_Group_Statement();

}  // namespace corvel
