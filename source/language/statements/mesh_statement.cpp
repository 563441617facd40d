/*
 * Builds a mesh from triangles that each spell out their own points, normals, uv vectors and
 * textures. Every triangle is read in full, and if it has an area its values are looked up in the
 * draft's lists, so that equal values share one entry and the triangle keeps only positions. The
 * reader works on the draft by reference, which must therefore outlive it. The opening brace must
 * already have been read, and Finish_Mesh completes the object.
 */
#include <algorithm>
#include <array>
#include <utility>

#include "language/parsing.h"
#include "language/statements/mesh_draft.h"
#include "language/statements/mesh_statements.h"
#include "language/statements/store_index.h"

namespace corvel {
namespace {

// This is 1,073,741,824. The same limit guards the texture list, so the cast to int in
// store_texture stays in range.
constexpr std::size_t most_triangles = std::size_t{1} << 30U;

template <typename Value>
using PerCorner = std::array<Value, 3>;

Shared<Texture> read_texture_identifier() {
    Shared<Texture> texture = Accept_Identifier<TokenId::TextureIdentifier>();
    if (!texture) Report_Expected_Text("texture identifier");
    return texture;
}

// `texture` gives the first entry, `texture_list` all three.
PerCorner<Shared<Texture>> Parse_Mesh_Texture() {
    // Entries that are not written stay null and later become "no index". Blocks may be repeated,
    // and a later one overwrites the entries it names.
    PerCorner<Shared<Texture>> textures;
    while (true) {
        const bool is_list = Accept(TokenId::TextureList);
        if (!is_list && !Accept(TokenId::Texture)) return textures;
        Expect_Open_Brace();
        textures[0] = read_texture_identifier();
        for (std::size_t corner = 1; is_list && corner < textures.size(); ++corner) {
            Skip_Optional_Comma();
            textures[corner] = read_texture_identifier();
        }
        Expect_Close_Brace();
    }
}

// The cross product of the two edges at the middle point is zero when the points coincide or lie
// on a line. For <0,0,0>, <1,0,0>, <2,0,0> the edges are <-1,0,0> and <1,0,0>, which give zero.
// The comparison is exact, so a very thin triangle is kept.
bool Mesh_Degenerate_Triangle(const PerCorner<Vector3>& points) {
    return Length_Squared(Cross(points[0] - points[1], points[2] - points[1])) == 0.0;
}

// A braced list is evaluated from left to right, so new values enter the store in corner order.
template <typename Value, typename Store>
CornerIndices indices_of(const PerCorner<Value>& values, Store store) {
    return {store(values[0]), store(values[1]), store(values[2])};
}

// Reads triangles into a draft, storing each distinct value once.
class TriangleReader {
public:
    explicit TriangleReader(MeshDraft& draft)
        : draft_(draft), vertices_(draft.data.vertices), normals_(draft.data.normals), uvs_(draft.data.uvs) {
        // Enters a default uv vector ahead of the triangles, so the uv list is not empty even when
        // the mesh has no `uv_vectors`.
        uvs_.position_of({});
    }

    // False, with the token pushed back, at the first word that is no item of a mesh.
    bool read_item() {
        switch (Next_Word()) {
            case TokenId::Triangle: read_triangle(false); break;
            case TokenId::SmoothTriangle: read_triangle(true); break;
            case TokenId::InsideVector: Read_Inside_Vector(draft_); break;
            default: Push_Back_Token(); return false;
        }
        return true;
    }

private:
    void read_triangle(bool smooth) {
        PerCorner<Vector3> points;
        PerCorner<Vector3> normals;
        Expect_Open_Brace();
        for (std::size_t corner = 0; corner < points.size(); ++corner) {
            if (corner > 0) Skip_Optional_Comma();
            points[corner] = Read_Vector();
            if (!smooth) continue;
            Skip_Optional_Comma();
            normals[corner] = Read_Mesh_Normal(draft_);
        }
        if (Accept(TokenId::UvVectors)) read_uv_vectors();
        const PerCorner<Shared<Texture>> textures = Parse_Mesh_Texture();
        Expect_Close_Brace();
        // Dropped without a message, but only after its closing brace, so that reading goes on at
        // the next item. Its points, normals and textures are not stored, yet its `uv_vectors`
        // have already become the current ones.
        if (Mesh_Degenerate_Triangle(points)) return;

        MeshData& data = draft_.data;
        // Taken before the triangle is added, so it is the new triangle's position, and the index
        // tables below all use it.
        const std::size_t triangle = data.triangles.size();
        if (triangle >= most_triangles) Report_Error("Too many triangles in triangle mesh.");
        data.triangles.push_back(store_vectors(vertices_, points));
        // Flat triangles set no normal indices, so positions in this table may be skipped.
        if (smooth) data.normal_indices.set(triangle, store_vectors(normals_, normals));
        data.uv_indices.set(triangle, current_uvs_);
        data.texture_indices.set(triangle,
                                 indices_of(textures, [this](const auto& texture) { return store_texture(texture); }));
    }

    void read_uv_vectors() {
        for (std::size_t corner = 0; corner < current_uvs_.size(); ++corner) {
            if (corner > 0) Skip_Optional_Comma();
            current_uvs_[corner] = uvs_.position_of(Read_UV_Vector());
        }
    }

    static CornerIndices store_vectors(StoreIndex<MeshVector>& index, const PerCorner<Vector3>& vectors) {
        return indices_of(vectors, [&index](const Vector3& v) { return index.position_of(To_Mesh_Vector(v)); });
    }

    // Textures are matched by address, not by content: the same texture object used twice gets one
    // entry, while two equal but separate objects get two.
    int store_texture(const Shared<Texture>& texture) {
        if (!texture) return no_index;
        if (draft_.textures.size() >= most_triangles) Report_Error("Too many textures in mesh.");
        const auto [entry, is_new] =
            texture_positions_.try_emplace(texture.get(), static_cast<int>(draft_.textures.size()));
        if (is_new) draft_.textures.push_back(texture);
        return entry->second;
    }

    MeshDraft& draft_;
    StoreIndex<MeshVector> vertices_;
    StoreIndex<MeshVector> normals_;
    StoreIndex<UVVector> uvs_;
    // The keys are bare addresses. They stay valid because each texture entered here is also held
    // in the draft's list.
    HashMap<const Texture*, int> texture_positions_;
    CornerIndices current_uvs_ = no_indices;  // a triangle without `uv_vectors` keeps those of the one before
};

}  // namespace

ObjectPtr Parse_Mesh_Statement() {
    MeshDraft draft;
    // The reader lives only as long as the loop, so its references into the draft are gone before
    // the draft is moved below.
    for (TriangleReader reader(draft); reader.read_item();) {
    }
    // Also reached when triangles were written but all of them were degenerate.
    if (draft.data.triangles.empty()) Report_Error("No triangles in triangle mesh.");
    return Finish_Mesh(std::move(draft));
}

}  // namespace corvel
