/*
 * Holds the steps that both mesh readers use: cleaning up direction vectors as they are read, and
 * turning the finished draft into a mesh object.
 */
#include "language/statements/mesh_draft.h"

#include <utility>

#include "language/parsing.h"
#include "language/statements/object_modifiers.h"
#include "math/numeric.h"

namespace corvel {
namespace {

// Tiny vectors count as zero too, which keeps the callers from normalising a length close to
// nothing.
bool is_zero(const Vector3& v) {
    return std::abs(v.x) < epsilon && std::abs(v.y) < epsilon && std::abs(v.z) < epsilon;
}

}  // namespace

Vector3 Read_Mesh_Normal(MeshDraft& draft) {
    const Vector3 normal = Read_Vector();
    if (!is_zero(normal)) return Normalised(normal);
    if (!std::exchange(draft.warned_of_zero_normal, true)) {
        Report_Warning(0, "Normal vector in mesh2 cannot be zero - changing it to <1,0,0>.");
    }
    return {1.0, 0.0, 0.0};
}

void Read_Inside_Vector(MeshDraft& draft) {
    const Vector3 direction = Read_Vector();
    draft.data.inside_vector = is_zero(direction) ? std::nullopt : std::optional(Normalised(direction));
}

ObjectPtr Finish_Mesh(MeshDraft draft) {
    for (Shared<Texture>& texture : draft.textures) Post_Textures(texture);
    Owned<Mesh> mesh = Create_Mesh(std::move(draft.data), std::move(draft.textures));
    Parse_Object_Modifiers(*mesh);
    // The tree is built last, once the modifiers have been applied to the mesh.
    Build_Mesh_BBox_Tree(*mesh);
    return mesh;
}

}  // namespace corvel
