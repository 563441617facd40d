// The four CSG statements. Each reader starts inside its braces.
#pragma once

#include "geometry/object.h"

namespace corvel {

ObjectPtr Parse_Union_Statement();
ObjectPtr Parse_Merge_Statement();
ObjectPtr Parse_Intersection_Statement();
ObjectPtr Parse_Difference_Statement();

}  // namespace corvel
