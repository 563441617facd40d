// A mesh while it is being read, with the steps that `mesh` and `mesh2` share.
#pragma once

#include "geometry/shapes/mesh.h"

namespace corvel {

struct MeshDraft {
    MeshData data;
    PartTextures textures;
    bool warned_of_zero_normal = false;
};

// Gives a unit vector; a zero normal is replaced, with one warning for the whole mesh.
Vector3 Read_Mesh_Normal(MeshDraft& draft);

// A zero vector leaves the mesh without an inside.
void Read_Inside_Vector(MeshDraft& draft);

// Reads the modifiers and the closing brace.
ObjectPtr Finish_Mesh(MeshDraft draft);

}  // namespace corvel
