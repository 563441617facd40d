// Reads splines from the scene.
#pragma once

#include "function/spline.h"

namespace corvel {

// What stands between the braces of a `spline` block.
Spline Read_Spline();

}  // namespace corvel
