// The statements of the shapes that have a fixed list of parameters. Each reader starts inside its braces.
#pragma once

#include "geometry/object.h"

namespace corvel {

ObjectPtr Parse_Box_Statement();
ObjectPtr Parse_Cone_Statement();
ObjectPtr Parse_Cubic_Statement();
ObjectPtr Parse_Cylinder_Statement();
ObjectPtr Parse_Disc_Statement();
ObjectPtr Parse_Plane_Statement();
ObjectPtr Parse_Poly_Statement();
ObjectPtr Parse_Quadric_Statement();
ObjectPtr Parse_Quartic_Statement();
ObjectPtr Parse_Smooth_Triangle_Statement();
ObjectPtr Parse_Superellipsoid_Statement();
ObjectPtr Parse_Torus_Statement();
ObjectPtr Parse_Triangle_Statement();

}  // namespace corvel
