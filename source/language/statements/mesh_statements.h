// The two ways of writing a mesh: `mesh` lists whole triangles, `mesh2` gives the stores and indices into them.
#pragma once

#include "geometry/object.h"

namespace corvel {

ObjectPtr Parse_Mesh_Statement();
ObjectPtr Parse_Mesh2_Statement();

}  // namespace corvel
