// The built-in functions that ask about a declared object. Each reads what stands between its parentheses.
#pragma once

#include "geometry/bounding_box.h"
#include "math/vector.h"

namespace corvel {

bool Read_Inside_Query();

// For `min_extent` and `max_extent`.
Extent Read_Extent_Query();

// The point hit, or <0,0,0>. A vector identifier after the direction receives the normal.
Vector3 Read_Trace_Query();

}  // namespace corvel
