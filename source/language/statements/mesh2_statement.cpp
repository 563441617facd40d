/*
 * Builds a mesh from shared lists of vertices, normals, uv vectors and textures, and from faces
 * that point into them by number. The lists come first, in whatever order, because each index is
 * checked against the size of its list as soon as it is read. Faces follow, then the optional
 * normal and uv indices, then inside vectors. Gaps in the indices are filled last, and Finish_Mesh
 * takes the draft from there. The opening brace must already have been read.
 */
#include <utility>

#include "language/parsing.h"
#include "language/statements/mesh_draft.h"
#include "language/statements/mesh_statements.h"
#include "language/statements/texture_statements.h"

namespace corvel {
namespace {

// Returns the count unchecked, as the sections differ in what they allow. A count of zero or less
// makes read_items go straight to the closing brace.
int open_section() {
    Expect_Open_Brace();
    return Read_Int();
}

// Calls read_item(position) `count` times and closes the section. Stores grow with what is really read, so a wild
// count costs no memory.
template <typename ReadItem>
void read_items(int count, ReadItem read_item) {
    for (int position = 0; position < count; ++position) {
        // Runs before the first item too, where the comma separates it from the count.
        Skip_Optional_Comma();
        read_item(position);
    }
    Skip_Optional_Comma();
    Expect_Close_Brace();
}

// Clears first, so a section that is written twice replaces its earlier contents instead of adding
// to them.
template <typename Value, typename ReadValue>
void read_store(Array<Value>& store, int count, ReadValue read_value) {
    store.clear();
    read_items(count, [&](int) { store.push_back(read_value()); });
}

void read_vertices(MeshData& data) {
    const int count = open_section();
    if (count <= 0) Report_Error("No vertices in triangle mesh.");
    read_store(data.vertices, count, [] { return To_Mesh_Vector(Read_Vector()); });
}

Shared<Texture> read_texture() {
    Expect(TokenId::Texture);
    return Parse_Texture_Block();
}

// False, with the token pushed back, at the first word that opens no store.
bool read_store_section(MeshDraft& draft) {
    switch (Next_Word()) {
        case TokenId::VertexVectors: read_vertices(draft.data); break;
        case TokenId::NormalVectors:
            read_store(draft.data.normals, open_section(), [&] { return To_Mesh_Vector(Read_Mesh_Normal(draft)); });
            break;
        case TokenId::UvVectors: read_store(draft.data.uvs, open_section(), Read_UV_Vector); break;
        case TokenId::TextureList: read_store(draft.textures, open_section(), read_texture); break;
        default: Push_Back_Token(); return false;
    }
    return true;
}

// The fraction is cut off after the range test: with 4 entries, 3.9 gives 3 and -0.5 gives 0,
// while 4 and -1 are reported. A NaN fails both comparisons and is reported as well, before it can
// reach the cast.
int checked_index(double value, std::size_t store_size, const char* complaint) {
    if (!(value > -1.0 && value < static_cast<double>(store_size))) Report_Error("%s", complaint);
    return static_cast<int>(value);
}

CornerIndices read_indices(std::size_t store_size, const char* complaint) {
    const Vector3 values = Read_Vector();
    return {checked_index(values.x, store_size, complaint), checked_index(values.y, store_size, complaint),
            checked_index(values.z, store_size, complaint)};
}

// A face may carry up to three texture numbers, and corners without one keep the "no index" value.
// After `<0,1,2>, 3` only the first corner has a texture.
CornerIndices read_texture_indices(std::size_t texture_count) {
    CornerIndices indices = no_indices;
    for (int& index : indices) {
        // When no number follows, this has already taken the comma before the next face. That does
        // no harm, since the comma skipped by read_items is optional.
        Skip_Optional_Comma();
        if (!Starts_Float(Peek_Token().id)) break;
        index = checked_index(Read_Float(), texture_count, "Texture index out of range in mesh2.");
    }
    return indices;
}

void read_faces(MeshDraft& draft) {
    MeshData& data = draft.data;
    Expect(TokenId::FaceIndices);
    const int count = open_section();
    if (count <= 0) Report_Error("No triangles in triangle mesh.");
    // The triangle list is empty at this point and each call adds exactly one entry, so `face` is
    // also the triangle's position, and the texture indices land beside the right triangle.
    read_items(count, [&](int face) {
        data.triangles.push_back(read_indices(data.vertices.size(), "Mesh face index out of range."));
        data.texture_indices.set(face, read_texture_indices(draft.textures.size()));
    });
}

void read_normal_indices(MeshData& data) {
    const int count = open_section();
    if (count < 0) Report_Error("Number of normal indices cannot be negative.");
    // Fewer entries than faces are allowed: with 10 faces and a count of 4, only faces 0 to 3 get
    // normal indices. Uv indices, by contrast, must cover every face.
    if (count > std::ssize(data.triangles)) {
        Report_Error("Number of normal indices cannot be more than the number of faces.");
    }
    read_items(count, [&](int face) {
        data.normal_indices.set(face, read_indices(data.normals.size(), "Mesh normal index out of range."));
    });
}

void read_uv_indices(MeshData& data) {
    const int count = open_section();
    if (count != std::ssize(data.triangles)) Report_Error("Number of uv indices must equal number of faces.");
    read_items(count, [&](int face) {
        data.uv_indices.set(face, read_indices(data.uvs.size(), "Mesh UV index out of range."));
    });
}

// Records that a section was written, which the index tables cannot show: `normal_indices` with a
// count of 0 adds nothing but still counts as given.
struct IndexSections {
    bool normals = false;
    bool uvs = false;
};

IndexSections read_index_sections(MeshData& data) {
    IndexSections given;
    while (true) {
        if (Accept(TokenId::NormalIndices)) {
            // std::exchange sets the flag and returns its old value, so the second section of a
            // kind is the one reported. The two kinds may come in either order.
            if (std::exchange(given.normals, true)) Report_Error("Only one normal_indices section is allowed in mesh2");
            read_normal_indices(data);
        } else if (Accept(TokenId::UvIndices)) {
            if (std::exchange(given.uvs, true)) Report_Error("Only one uv_indices section is allowed in mesh2");
            read_uv_indices(data);
        } else {
            return given;
        }
    }
}

// A store with one entry for each vertex needs no indices of its own.
void supply_missing_indices(MeshData& data, const IndexSections& given) {
    // A single uv vector may be just the placeholder from Parse_Mesh2_Statement, so indices are
    // supplied only from two upwards. With 4 vertices and 4 uv vectors, face <0,2,3> also uses uv
    // vectors 0, 2 and 3; with 2 uv vectors the sizes differ and the missing section is reported.
    if (!given.uvs && data.uvs.size() > 1) {
        if (data.uvs.size() != data.vertices.size()) Report_Error("Missing uv_indicies section in mesh2.");
        data.uv_indices.assign(data.triangles);
    }
    if (!given.normals && !data.normals.empty()) {
        if (data.normals.size() != data.vertices.size()) Report_Error("Missing normal_indicies section in mesh2.");
        data.normal_indices.assign(data.triangles);
    }
}

}  // namespace

ObjectPtr Parse_Mesh2_Statement() {
    MeshDraft draft;
    while (read_store_section(draft)) {
    }
    if (draft.data.vertices.empty()) Report_Error("Vertex vectors not found in mesh2");
    // Keeps the uv list from being empty. It has to happen before the index sections, so that uv
    // index 0 passes its range check.
    if (draft.data.uvs.empty()) draft.data.uvs.emplace_back();

    read_faces(draft);
    const IndexSections given = read_index_sections(draft.data);
    while (Accept(TokenId::InsideVector)) Read_Inside_Vector(draft);
    supply_missing_indices(draft.data, given);
    return Finish_Mesh(std::move(draft));
}

}  // namespace corvel
