/*
 * Traces triangle meshes in both of their notations and compares them with boxes, with normals
 * blended by hand and with rendered colours. Geometry is tested by rays against traced shapes,
 * textures by one pixel of a tiny picture. Several tests share the text of a unit cube, which is
 * left open so that each can add its own settings. The rest covers faces without area, reflections
 * and the messages for faulty input.
 */
#include "geometry/traced_shape.h"

namespace corvel::test {
namespace {

// The closing brace is missing on purpose, and users of this text add it after their own settings.
// A corner (x, y, z) has the index x + 2y + 4z, so the first two faces make up the side z = 0.
const std::string unit_cube = R"(mesh2 {
    vertex_vectors { 8, 0, x, y, x + y, z, x + z, y + z, 1 }
    face_indices { 12, <0,1,2>, <1,3,2>, <4,6,5>, <5,6,7>, <0,4,1>, <1,4,5>, <2,3,6>, <3,7,6>, <0,2,4>, <2,6,4>, <1,5,3>, <3,5,7> } )";

const std::string colours = R"(
    #declare Red = texture { pigment { rgb x } }
    #declare Green = texture { pigment { rgb y } }
    #declare Blue = texture { pigment { rgb z } } )";

// The centre of this pixel of a 4 x 4 picture lies at (0.375, 0.125).
Colour colour_of(const std::string& mesh) {
    // In the triangle 0, x, y that point gives the corners the weights 0.5, 0.375 and 0.125, the
    // numbers that the colour tests expect.
    return Render(Unit_Square_View(colours + mesh), "+W4 +H4").pixel(1, 3);
}

TEST(Mesh, ACubeIsABox) {
    for (const std::string modifiers : {"", "hierarchy off", "scale <2, 1, 3> rotate 30 translate y"}) {
        // A box knows no "hierarchy", so it gets the modifiers just when they begin with "scale".
        Expect_Same_Surface({unit_cube + modifiers + "}"},
                            {"box { 0, 1 " + (modifiers[0] == 's' ? modifiers : "") + "}"}, 1e-9, 1e-9);
    }
}

TEST(Mesh, NoRaySlipsThroughASharedEdge) {
    std::vector<TestRay> rays;
    for (const Vector3& origin : Scattered_Points({{-3, -3, -9}, {3, 3, -2}}, 300)) {
        // The target lies on x + y = 1, the diagonal that the two triangles of the side z = 0
        // share. With origin.x between -3 and 3, along stays between 0.07 and 0.93, clear of the
        // corners.
        const double along = (origin.x + 3.5) / 7.0;
        rays.push_back({origin, Vector3{along, 1.0 - along, 0.0} - origin});
    }
    for (const TracedHit& hit : TracedShape{unit_cube + "}"}.hits(rays))
        EXPECT_TRUE(hit && std::abs(hit.point.z) < 1e-9);
}

TEST(Mesh, AnInsideVectorMakesItSolidInCsg) {
    const auto cut = [](const std::string& inside) {
        // The plane keeps what lies at z >= 0.5, so the cut face at z = 0.5 shows where the mesh
        // counts as solid.
        return TracedShape{"intersection { " + unit_cube + inside + " } plane { -z, -0.5 } }"};
    };
    EXPECT_THAT(cut("inside_vector <0.1, 1, 0.2>").hit({0.3, 0.4, -1}, {0, 0, 1}).point, Lies_At(0.3, 0.4, 0.5, 1e-9));
    // Beside the cube the same plane must stay hidden.
    EXPECT_FALSE(cut("inside_vector <0.1, 1, 0.2>").hit({1.3, 0.4, -1}, {0, 0, 1}));
    // A zero vector leaves the mesh hollow. The cut face then vanishes, and the ray goes on to the
    // back wall at z = 1.
    EXPECT_THAT(cut("inside_vector 0 hierarchy off").hit({0.3, 0.4, -1}, {0, 0, 1}).point, Lies_At(0.3, 0.4, 1, 1e-9));
}

TEST(Mesh, SmoothNormalsFollowTheirCornersInEitherWinding) {
    // At (0.5, 0.2) the corners 0, x and y weigh 0.3, 0.5 and 0.2, and their normals are -z, x and
    // y. The length of 2 * x in the first mesh must not count.
    const Vector3 expected = Normalised({0.5, 0.2, -0.3});
    for (const char* mesh : {
             "mesh { smooth_triangle { 0, -z, x, 2 * x, y, y } }",
             "mesh { smooth_triangle { x, x, 0, -z, y, y } }",
             "mesh2 { vertex_vectors { 3, 0, x, y } normal_vectors { 3, -z, x, y } face_indices { 1, <2, 1, 0> } }",
             "mesh2 { vertex_vectors { 3, 0, x, y } normal_vectors { 4, z, y, x, -z } face_indices { 1, <0, 1, 2> } "
             "normal_indices { 1, <3, 2, 1> } }",
         }) {
        EXPECT_THAT(TracedShape{mesh}.hit({0.5, 0.2, -1}, {0, 0, 1}).normal,
                    Lies_At(expected.x, expected.y, expected.z, 1e-6))
            << mesh;
    }
}

TEST(Mesh, FacesWithoutDistinctNormalsAreFlat) {
    // Three equal normals are ignored in favour of the true one of the plane, otherwise the answer
    // would be x.
    EXPECT_THAT(TracedShape{"mesh { smooth_triangle { 0, x, x, x, y, x } }"}.hit({0.2, 0.2, -1}, {0, 0, 1}).normal,
                Lies_At(0, 0, -1, 1e-9));
    // There is one set of normal indices for two faces, so the second face has none and is flat.
    // The point (0.8, 0.8) lies in that second face.
    const TracedShape partly_smooth{R"(mesh2 { vertex_vectors { 4, 0, x, y, x + y } normal_vectors { 2, x, y }
        face_indices { 2, <0, 1, 2>, <1, 3, 2> } normal_indices { 1, <0, 1, 1> } })"};
    EXPECT_THAT(partly_smooth.hit({0.8, 0.8, -1}, {0, 0, 1}).normal, Lies_At(0, 0, -1, 1e-9));
}

TEST(Mesh, AFaceWithoutAreaIsNeverHit) {
    const TracedShape sliver{
        "mesh2 { vertex_vectors { 3, 0, x + y, 2 * (x + y) } face_indices { 2, <0, 1, 2>, <1, 1, 1> } hierarchy off }"};
    // All three rays pass through (1, 1, 0), a corner of the collapsed faces.
    for (const TracedHit& hit :
         sliver.hits({{{1, 1, -1}, {0, 0, 1}}, {{0, 0, -3}, {1, 1, 3}}, {{-5, 1, 0}, {1, 0, 0}}}))
        EXPECT_FALSE(hit);

    // Nor is it counted by the inside test, even where the counting ray runs through it.
    const TracedShape crossed{R"(intersection {
        mesh2 {
            vertex_vectors { 11, 0, x, y, x + y, z, x + z, y + z, 1, <0.125, 0.375, 0.5>, <0.625, 0.375, 0.5>, <0.375, 0.375, 0.5> }
            face_indices { 13, <0,1,2>, <1,3,2>, <4,6,5>, <5,6,7>, <0,4,1>, <1,4,5>, <2,3,6>, <3,7,6>, <0,2,4>,
                           <2,6,4>, <1,5,3>, <3,5,7>, <8,9,10> }
            inside_vector z
        }
        plane { -z, -0.25 } })"};
    // Counting from z = 0.25 along z meets the extra face at its corner (0.375, 0.375, 0.5) and
    // then the wall at z = 1. One crossing means inside, but two would mean outside and lose this
    // hit.
    EXPECT_THAT(crossed.hit({0.375, 0.375, -1}, {0, 0, 1}).point, Lies_At(0.375, 0.375, 0.25, 1e-9));
}

TEST(Mesh, TexturesOfTrianglesAndCorners) {
    const std::string mesh2 =
        "mesh2 { vertex_vectors { 3, 0, x, y } texture_list { 2, texture { Red }, texture { Green } } ";
    // The texture of a triangle wins over that of the mesh, and a triangle without one, as in the
    // next case, falls back to the mesh.
    EXPECT_THAT(colour_of("mesh { triangle { 0, x, y texture { Green } } pigment { rgb 1 } }"), Is_Colour(0, 1, 0));
    EXPECT_THAT(colour_of("mesh { triangle { 0, x, y } triangle { 5, x, y texture { Red } } texture { Blue } }"),
                Is_Colour(0, 0, 1));
    EXPECT_THAT(colour_of("mesh { triangle { 0, x, y texture_list { Red Green Blue } } }"),
                Is_Colour(0.5, 0.375, 0.125));
    // The first two corners and their textures change places together, so the colour must not
    // change.
    EXPECT_THAT(colour_of("mesh { triangle { x, 0, y texture_list { Green, Red, Blue } } }"),
                Is_Colour(0.5, 0.375, 0.125));
    EXPECT_THAT(colour_of(mesh2 + "face_indices { 1, <0, 1, 2>, 1 } }"), Is_Colour(0, 1, 0));
    // Two of three texture indices are given and the third corner takes the first one again: red
    // weighs 0.5 + 0.125 = 0.625.
    EXPECT_THAT(colour_of(mesh2 + "face_indices { 1, <0, 1, 2>, 0, 1 } }"), Is_Colour(0.625, 0.375, 0));
}

TEST(Mesh, UvMapping) {
    // The pigment shows u as a shade of grey. Just the corner at y has u = 1, so the pixel shows
    // its weight of 0.125.
    const std::string u_as_grey = " uv_mapping pigment { gradient x colour_map { [0 rgb 0] [1 rgb 1] } } }";
    for (const std::string mesh : {
             "mesh { triangle { 0, x, y uv_vectors <0, 0>, <0, 1>, <1, 0> }",
             "mesh { triangle { 0, 0, 0 uv_vectors <0, 0>, <0, 1>, <1, 0> } triangle { 0, x, y }",
             "mesh2 { vertex_vectors { 3, 0, x, y } uv_vectors { 3, <0, 0>, <0, 1>, <1, 0> } face_indices { 1, <1, 0, "
             "2> }",
             "mesh2 { vertex_vectors { 3, 0, x, y } uv_vectors { 2, <1, 0>, <0, 0> } face_indices { 1, <0, 1, 2> } "
             "uv_indices { 1, <1, 1, 0> }",
         }) {
        EXPECT_THAT(colour_of(mesh + u_as_grey), Is_Colour(0.125, 0.125, 0.125)) << mesh;
    }
}

TEST(Mesh, ADistantMirrorDoesNotReflectItself) {
    // The mirror is black without ambient light, so the colour comes from half the green
    // background. A reflected ray that met its own triangle again would leave a black spot.
    const RunResult run = Render(R"(
        camera { location <13, 21, -70> look_at 0 angle 1 } background { rgb y }
        mesh { triangle { <-9, -9, 3>, <9, -9, -2>, <0, 9, 1> } pigment { rgb 0 } finish { ambient 0 reflection 0.5 } })");
    for (const auto& row : run.rows) EXPECT_THAT(row, testing::Each(Is_Colour(0, 0.5, 0)));
}

TEST(Mesh, Complaints) {
    const std::string points = "mesh2 { vertex_vectors { 3, 0, x, y } ";
    const std::string face = "face_indices { 1, <0, 1, 2> } ";
    // The last closing brace is left off here and added in the loop. The index -1e300 fits no
    // integer, so the range has to be checked before it is converted.
    const std::pair<std::string, const char*> cases[] = {
        {"mesh { triangle { 0, x, 2 * x }", "No triangles in triangle mesh."},
        {"mesh { triangle { 0, x, y texture { pigment { rgb 1 } } }", "texture identifier"},
        {"mesh2 { " + face, "Vertex vectors not found in mesh2"},
        {"mesh2 { vertex_vectors { 0 }", "No vertices in triangle mesh."},
        {points + "face_indices { -1 }", "No triangles in triangle mesh."},
        {points + "face_indices { 1, <0, 1, 3> }", "Mesh face index out of range."},
        {points + "face_indices { 1, <0, 1, -1e300> }", "Mesh face index out of range."},
        {points + "face_indices { 1, <0, 1, 2>, 0 }", "Texture index out of range in mesh2."},
        {points + face + "uv_indices { 1, <0, 0, -1> }", "Mesh UV index out of range."},
        {points + face + "uv_indices { 0 }", "Number of uv indices must equal number of faces."},
        {points + face + "uv_indices { 1, 0 } uv_indices { 1, 0 }", "Only one uv_indices section"},
        {points + face + "normal_indices { 1, 0 }", "Mesh normal index out of range."},
        {points + face + "normal_indices { -1 }", "cannot be negative"},
        {points + face + "normal_indices { 2, 0, 0 }", "cannot be more than the number of faces"},
        {points + "uv_vectors { 2, 0, 1 } " + face, "Missing uv_indicies section in mesh2."},
        {points + "normal_vectors { 1, x } " + face, "Missing normal_indicies section in mesh2."},
    };
    for (const auto& [scene, message] : cases) EXPECT_THAT(Parse(scene + " }"), Fails_With(message)) << scene;

    const std::string warnings = Parse("mesh { smooth_triangle { 0, 0, x, 0, y, z } }").warning;
    EXPECT_THAT(warnings, testing::HasSubstr("cannot be zero"));
    // Two of the normals are zero, yet the warning may appear just once.
    EXPECT_EQ(warnings.find("cannot be zero"), warnings.rfind("cannot be zero"));
}

}  // namespace
}  // namespace corvel::test
