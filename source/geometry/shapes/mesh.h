// The mesh: many triangles over shared stores of vertices, normals and UV coordinates, found through a bounding-box
// tree of their own. A triangle is just its three vertex numbers; all else is worked out for the few that are hit.
#pragma once

#include <array>
#include <optional>

#include "geometry/bbox_tree.h"
#include "geometry/object.h"
#include "geometry/shapes/part_textures.h"

namespace corvel {

// Single precision halves the size of the largest stores.
using MeshVector = std::array<float, 3>;

inline MeshVector To_Mesh_Vector(const Vector3& v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

constexpr Vector3 To_Vector3(const MeshVector& v) {
    return {v[X], v[Y], v[Z]};
}

// For each corner of a triangle, an index into one of the stores.
using CornerIndices = std::array<int, 3>;
inline constexpr int no_index = -1;
inline constexpr CornerIndices no_indices{no_index, no_index, no_index};

// The indices of the triangles into one store. It takes no room for the triangles after the last that has any.
class CornerAttribute {
public:
    const CornerIndices& operator[](std::size_t triangle) const {
        return triangle < indices_.size() ? indices_[triangle] : no_indices;
    }

    // For triangles in rising order.
    void set(std::size_t triangle, const CornerIndices& indices) {
        if (indices == no_indices) return;
        indices_.resize(triangle, no_indices);
        indices_.push_back(indices);
    }

    void assign(const Array<CornerIndices>& indices) { indices_ = indices; }
    void shrink_to_fit() { indices_.shrink_to_fit(); }

private:
    Array<CornerIndices> indices_;
};

// Shared by a mesh and its copies.
struct MeshData {
    Array<MeshVector> vertices;
    Array<MeshVector> normals;  // of unit length
    Array<UVVector> uvs;        // a triangle without indices takes the first; there is always one
    Array<CornerIndices> triangles;
    CornerAttribute normal_indices;  // none for a flat triangle
    CornerAttribute uv_indices;
    CornerAttribute texture_indices;       // only the first for a triangle of one texture
    std::optional<Vector3> inside_vector;  // the direction in which the inside test counts crossings

    BBoxTree tree;  // empty without `hierarchy`
    mutable BBoxQueue queue;
};

struct Mesh : SceneObject {
    Shared<MeshData> data;
    PartTextures textures;
};

extern const ObjectMethods MeshMethods;

// Every index must be valid.
Owned<Mesh> Create_Mesh(MeshData data, PartTextures textures);

// Completes the mesh, once its modifiers have decided on `hierarchy`.
void Build_Mesh_BBox_Tree(Mesh& mesh);

void Test_Mesh_Opacity(Mesh& mesh);

// Appends the texture of the triangle that was hit, or those of its three corners. The weights add up to 1.
void Determine_Mesh_Textures(const Mesh& mesh, const Intersection& hit, Array<WeightedTexture>& textures);

}  // namespace corvel
