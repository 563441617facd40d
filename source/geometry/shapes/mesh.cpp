/*
 * Intersects rays with many triangles over shared vertex stores, tests points by counting
 * crossings, and blends normals, UV coordinates and textures across a triangle. A hit stores just
 * the triangle number; the later methods look up the corners again and weigh them by the hit
 * point. Copies share one MeshData, so a transform goes into the mesh and leaves the vertices
 * alone. Create_Mesh comes first, and Build_Mesh_BBox_Tree follows once the hierarchy flag is
 * settled; without a tree the triangles are tried one after another.
 */
#include "geometry/shapes/mesh.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "geometry/shape_support.h"
#include "geometry/shapes/triangle.h"

namespace corvel {
namespace {

// Compared with distances in the mesh's own space, before they are turned into depths along the
// scene's ray.
constexpr double min_depth = 1e-6;

using TriangleCorners = std::array<Vector3, 3>;

TriangleCorners corners_of(const MeshData& data, std::size_t triangle) {
    const auto [a, b, c] = data.triangles[triangle];
    return {To_Vector3(data.vertices[a]), To_Vector3(data.vertices[b]), To_Vector3(data.vertices[c])};
}

// Not normalised.
Vector3 face_normal(const TriangleCorners& p) {
    // The length is twice the triangle's area, so a triangle without area yields the zero vector.
    return Cross(p[2] - p[0], p[1] - p[0]);
}

// Tests triangles in a sheared frame where the ray runs along z from the origin (Woop, Benthin and Wald, 2013). Two
// triangles then compute the same value for the edge they share, so no ray slips between them.
class TriangleTester {
public:
    TriangleTester(const MeshData& data, const LocalRay& ray) : data_(data), direction_(ray.direction) {
        const Vector3 size = Abs(ray.direction);
        // The axis along which the ray moves fastest cannot have a zero component, so the division
        // below is sound, and the first two shears stay within -1 and 1. Direction (1, 2, -4)
        // picks Z and gives the shears -0.25 and -0.5 with an inverse of -0.25.
        const Axis along = size.x > size.y ? (size.x > size.z ? X : Z) : (size.y > size.z ? Y : Z);
        axes_ = {(along + 1) % 3, (along + 2) % 3, along};
        origin_ = {ray.origin[axes_[X]], ray.origin[axes_[Y]], ray.origin[along]};
        const double inverse = 1.0 / ray.direction[along];
        shear_ = {ray.direction[axes_[X]] * inverse, ray.direction[axes_[Y]] * inverse, inverse};
    }

    // Points on an edge count as inside.
    std::optional<double> intersect_mesh_triangle(std::size_t triangle) const {
        const CornerIndices& corners = data_.triangles[triangle];
        const Vector3 a = sheared(corners[0]);
        const Vector3 b = sheared(corners[1]);
        const Vector3 c = sheared(corners[2]);
        // These are twice the signed areas that the ray, now the point (0, 0), forms with the
        // three edges. Mixed signs put it outside. Either winding passes: corners (1, 0), (0, 1)
        // and (-1, -1) give -1 three times.
        const double u = c.x * b.y - c.y * b.x;
        const double v = a.x * c.y - a.y * c.x;
        const double w = b.x * a.y - b.y * a.x;
        if (std::min({u, v, w}) < 0.0 && std::max({u, v, w}) > 0.0) return std::nullopt;

        // The weighted z is divided by the ray's speed along the axis: three corners at z = 6 and
        // an inverse of 0.5 give distance 3. If the areas are all zero this is NaN, which fails
        // the comparisons below.
        const double distance = (u * a.z + v * b.z + w * c.z) * shear_.z / (u + v + w);
        if (distance >= min_depth && distance <= max_distance && faces_ray(triangle)) return distance;
        return std::nullopt;
    }

private:
    // The result depends on nothing but the vertex and the ray, so neighbouring triangles get
    // identical numbers for a shared corner. The z is left unscaled, and the caller multiplies by
    // the inverse once.
    Vector3 sheared(int vertex) const {
        const MeshVector& p = data_.vertices[vertex];
        const double z = p[axes_[Z]] - origin_.z;
        return {p[axes_[X]] - origin_.x - shear_.x * z, p[axes_[Y]] - origin_.y - shear_.y * z, z};
    }

    // False for a triangle that is seen edge on or has no area.
    bool faces_ray(std::size_t triangle) const {
        const Vector3 normal = face_normal(corners_of(data_, triangle));
        // Squaring both sides avoids a root, and the strict comparison turns away a zero normal.
        return Square(Dot(normal, direction_)) > Square(epsilon) * Length_Squared(normal);
    }

    const MeshData& data_;
    Vector3 direction_;
    std::array<int, 3> axes_{};
    Vector3 origin_;
    Vector3 shear_;
};

// Calls visit(triangle) for every triangle that the ray may meet, in no useful order. It may run within another walk.
template <typename Visit>
void for_each_candidate(const MeshData& data, const LocalRay& ray, Visit visit) {
    if (data.tree.nodes.empty()) {
        for (std::size_t triangle = 0; triangle < data.triangles.size(); ++triangle) visit(triangle);
        return;
    }
    // Returning false keeps the search going, since the callers want the whole set of candidates
    // and not the first match.
    Any_Item_On_Ray(data.tree, Make_Ray_Slab_Info(ray.origin, ray.direction), max_distance, [&](std::size_t triangle) {
        visit(triangle);
        return false;
    });
}

bool All_Mesh_Intersections(const Mesh& mesh, const Ray& ray, IntersectionStack& hits) {
    const MeshData& data = *mesh.data;
    const LocalRay local = To_Shape_Space(ray, mesh);
    const TriangleTester tester(data, local);
    // Only a solid mesh within CSG is asked for more than its nearest hit.
    const bool nearest_only = !(data.inside_vector && mesh.type.has(ObjectType::CsgMember));
    double limit = max_distance;
    bool found = false;
    const auto push_mesh_hit = [&](std::size_t triangle) {
        const std::optional<double> distance = tester.intersect_mesh_triangle(triangle);
        if (!distance || !Push_If_Unclipped(hits, mesh, ray, local.depth(*distance), static_cast<int>(triangle)))
            return;
        found = true;
        // Lowered after the push succeeded, so that a clipped triangle does not cut off one behind
        // it.
        if (nearest_only) limit = std::min(limit, *distance);
    };
    if (data.tree.nodes.empty()) {
        for_each_candidate(data, local, push_mesh_hit);
    } else {
        // The queue belongs to the shared data and is in use until the walk ends. Inside_Mesh goes
        // through for_each_candidate, which leaves it alone.
        Walk_Nearest_First(data.tree, data.queue, Make_Ray_Slab_Info(local.origin, local.direction), limit,
                           push_mesh_hit);
    }
    return Counted(TestRow::Mesh, found);
}

// An odd number of crossings along inside_vector means inside. The vector is a direction in the
// scene and is transformed together with the point. A mesh without one has no interior.
bool Inside_Mesh(const Vector3& point, const Mesh& mesh) {
    const MeshData& data = *mesh.data;
    if (!data.inside_vector) return false;
    const LocalRay local = To_Shape_Space(Ray{point, *data.inside_vector}, mesh);
    const TriangleTester tester(data, local);
    bool inside = false;
    for_each_candidate(data, local,
                       [&](std::size_t triangle) { inside ^= tester.intersect_mesh_triangle(triangle).has_value(); });
    return inside;
}

// The share of each corner in the point that was hit.
std::array<double, 3> Mesh_Interpolation_Weights(const Mesh& mesh, const Intersection& hit) {
    const auto [a, b, c] = corners_of(*mesh.data, hit.part);
    const Vector3 point = To_Shape_Space(hit.point, mesh);
    // The ratio is taken as 0 at the named corner and 1 on the opposite edge, hence the
    // subtraction. The first weight is what remains, so the three add up to 1 whatever the
    // rounding of the others.
    const double second = 1.0 - Vertex_Edge_Ratio(point, b, c, a);
    const double third = 1.0 - Vertex_Edge_Ratio(point, c, a, b);
    return {1.0 - second - third, second, third};
}

// Corner normals that are all the same make a flat triangle, wherever they point.
std::optional<TriangleCorners> smooth_normals(const MeshData& data, std::size_t triangle) {
    const auto [a, b, c] = data.normal_indices[triangle];
    if (a == no_index) return std::nullopt;
    const TriangleCorners n{To_Vector3(data.normals[a]), To_Vector3(data.normals[b]), To_Vector3(data.normals[c])};
    // Comparing two corners with the first is enough to find any difference. Without one,
    // Mesh_Normal falls back on the face normal and needs no weights.
    if (Length_Squared(n[0] - n[1]) > epsilon || Length_Squared(n[0] - n[2]) > epsilon) return n;
    return std::nullopt;
}

Vector3 Mesh_Normal(const Mesh& mesh, const Intersection& hit) {
    const std::optional<TriangleCorners> normals = smooth_normals(*mesh.data, hit.part);
    if (!normals) return Scene_Normal(face_normal(corners_of(*mesh.data, hit.part)), mesh);
    const auto [u, v, w] = Mesh_Interpolation_Weights(mesh, hit);
    return Scene_Normal(u * (*normals)[0] + v * (*normals)[1] + w * (*normals)[2], mesh);
}

UVVector Mesh_UV_Coordinates(const Mesh& mesh, const Intersection& hit) {
    const Array<UVVector>& uvs = mesh.data->uvs;
    const auto [a, b, c] = mesh.data->uv_indices[hit.part];
    // The first corner speaks for the triangle. front() exists because Create_Mesh adds an entry
    // to an empty store.
    if (a == no_index) return uvs.front();
    const auto [u, v, w] = Mesh_Interpolation_Weights(mesh, hit);
    return u * uvs[a] + v * uvs[b] + w * uvs[c];
}

void Transform_Mesh(Mesh& mesh, const Transform& transform) {
    Recompute_BBox(mesh.bbox, transform);
    Append_Shape_Transform(mesh, transform);
    // UV-mapped textures are looked up by surface coordinates, which do not change as the mesh
    // moves.
    if (mesh.flags.has(ObjectFlag::UVMapping)) return;
    Transform_Part_Textures(mesh.textures, transform);
}

constexpr ShapeMethods<Mesh> mesh_methods{
    .all_intersections = All_Mesh_Intersections,
    .inside = Inside_Mesh,
    .normal = Mesh_Normal,
    .uv_coordinates = Mesh_UV_Coordinates,
    .transform = Transform_Mesh,
    .invert = No_Invert<Mesh>,
};

Extent extent_of_triangle(const MeshData& data, std::size_t triangle) {
    const auto [a, b, c] = corners_of(data, triangle);
    return {Min(Min(a, b), c), Max(Max(a, b), c)};
}

void Compute_Mesh_BBox(Mesh& mesh) {
    Extent extent = empty_extent;
    for (std::size_t triangle = 0; triangle < mesh.data->triangles.size(); ++triangle) {
        extent = Enclosing(extent, extent_of_triangle(*mesh.data, triangle));
    }
    mesh.bbox = Make_BBox(extent);
}

// The first corner's index decides, as it does in Determine_Mesh_Textures. A mesh without
// triangles passes.
bool every_triangle_has_a_texture(const MeshData& data) {
    for (std::size_t triangle = 0; triangle < data.triangles.size(); ++triangle) {
        if (data.texture_indices[triangle][0] == no_index) return false;
    }
    return true;
}

void release_spare_room(MeshData& data) {
    data.vertices.shrink_to_fit();
    data.normals.shrink_to_fit();
    data.uvs.shrink_to_fit();
    data.triangles.shrink_to_fit();
    for (CornerAttribute* attribute : {&data.normal_indices, &data.uv_indices, &data.texture_indices}) {
        attribute->shrink_to_fit();
    }
}

}  // namespace

constinit const ObjectMethods MeshMethods = Make_Methods<mesh_methods>();

Owned<Mesh> Create_Mesh(MeshData data, PartTextures textures) {
    Owned<Mesh> mesh = Create_Shape<Mesh>("mesh", MeshMethods, {ObjectType::Patch, ObjectType::HierarchyAllowed});
    if (data.uvs.empty()) data.uvs.emplace_back();
    release_spare_room(data);

    // Both stores are inspected here, before the moves below empty them; the box comes last
    // because it reads mesh->data.
    mesh->type.set(ObjectType::Textured, every_triangle_has_a_texture(data));
    mesh->flags.set(ObjectFlag::Hierarchy);
    mesh->flags.set(ObjectFlag::MultiTexture, !textures.empty());
    mesh->data = Make_Shared<MeshData>("triangle mesh data", std::move(data));
    mesh->textures = std::move(textures);
    Compute_Mesh_BBox(*mesh);
    return mesh;
}

void Build_Mesh_BBox_Tree(Mesh& mesh) {
    if (!mesh.flags.has(ObjectFlag::Hierarchy)) return;
    MeshData& data = *mesh.data;
    Array<BoundingBox> boxes(data.triangles.size());
    for (std::size_t triangle = 0; triangle < boxes.size(); ++triangle) {
        // A box's position is its triangle's number, which is what the tree hands back to the
        // visitors.
        boxes[triangle] = Make_BBox(extent_of_triangle(data, triangle));
    }
    data.tree = Build_BBox_Tree(boxes);
}

void Test_Mesh_Opacity(Mesh& mesh) {
    Test_Part_Opacity(mesh, mesh.textures);
}

void Determine_Mesh_Textures(const Mesh& mesh, const Intersection& hit, Array<WeightedTexture>& textures) {
    const CornerIndices& indices = mesh.data->texture_indices[hit.part];
    // Without a second index the triangle has one texture, at full weight.
    if (indices[1] == no_index) return textures.push_back({Part_Texture(mesh, mesh.textures, indices[0]), 1.0});

    const std::array<double, 3> weights = Mesh_Interpolation_Weights(mesh, hit);
    for (std::size_t corner = 0; corner < indices.size(); ++corner) {
        // A missing index borrows the first corner's texture and keeps its own weight, so the sum
        // stays 1.
        const int index = indices[corner] == no_index ? indices[0] : indices[corner];
        textures.push_back({Part_Texture(mesh, mesh.textures, index), weights[corner]});
    }
}

}  // namespace corvel
