// The `julia_fractal` statement.
#pragma once

#include "geometry/object.h"

namespace corvel {

ObjectPtr Parse_Julia_Fractal_Statement();

}  // namespace corvel
