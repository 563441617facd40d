// The shapes that user functions define: `isosurface` and `parametric`.
#pragma once

#include "geometry/object.h"

namespace corvel {

ObjectPtr Parse_Isosurface_Statement();
ObjectPtr Parse_Parametric_Statement();

}  // namespace corvel
