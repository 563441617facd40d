// The statements of the shapes that are made from a counted list of points. Each reader starts inside its braces.
#pragma once

#include "geometry/object.h"

namespace corvel {

ObjectPtr Parse_Lathe_Statement();
ObjectPtr Parse_Polygon_Statement();
ObjectPtr Parse_Prism_Statement();
ObjectPtr Parse_Sor_Statement();

}  // namespace corvel
