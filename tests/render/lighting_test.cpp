/*
 * Checks the renderer's light and texture arithmetic against values worked out by hand. Many tests
 * look straight down at the origin of a floor through floor_under, so that one returned colour is
 * the sum under test. The tables pair a piece of scene text with the colour or level it must give.
 * The order in which the text is joined matters, since later keywords replace earlier ones and
 * later textures lie on top.
 */
#include <cmath>

#include "math/numeric.h"
#include "support/optical_bench.h"

namespace corvel::test {
namespace {

// The origin of a floor, from straight above.
Colour floor_under(const std::string& lights, const std::string& surface = matt, const std::string& options = "") {
    return Look("y * 0.01", "0", lights + " plane { y, 0 " + surface + " }", options);
}

TEST(Lighting, FinishesFollowTheirFormulas) {
    // The light is 60 degrees from the normal and from the eye; half way between is 30 degrees.
    const std::string light = "light_source { <sqrt(3), 1, 0> rgb 1 }";
    // A metallic highlight shifts from white towards the pigment by this factor, which depends on
    // the angle of the light, here 60 / 90 = 2/3 of a right angle. It comes to about 0.94, so
    // blue, where the pigment is 0, keeps about 0.06 of the highlight.
    const double tint = 1.0 - (0.014567225 / Square(2.0 / 3.0 - 1.12) - 0.011612903);
    const auto fringe = [](double wavelength) { return 0.125 * (1.0 - 0.5 * std::cos(0.2 * pi / wavelength)); };
    // The cosine to the light is 0.5. Diffuse 0.8 gives 0.8 * 0.5 = 0.4 in red, brilliance 2
    // squares the cosine for 0.2, phong_size 3 gives 0.8 * 0.5 ^ 3 = 0.1, and roughness 0.25
    // raises cos 30 to the power 4, which is 9/16. Plain highlights ignore the pigment, so they
    // are grey.
    const struct {
        std::string finish;
        Vector3 colour;
    } cases[] = {
        {"ambient <0.2, 0.4, 0.6>", {0.2, 0.2, 0}},
        {"diffuse 0.8", {0.4, 0.2, 0}},
        {"diffuse 0.8 brilliance 2", {0.2, 0.1, 0}},
        {"phong 0.8 phong_size 3", Uniform_Vector(0.1)},
        {"specular 0.8 roughness 0.25", Uniform_Vector(0.8 * 9 / 16)},
        {"phong 0.8 phong_size 3 metallic", 0.1 * Vector3{1, 1 - tint / 2, 1 - tint}},
        {"diffuse 1e-9 irid { 0.5 thickness 0.1 }", {fringe(0.25), fringe(0.18), fringe(0.14)}},
    };
    for (const auto& [finish, colour] : cases) {
        // The zeroes come first so that a case can replace them with its own ambient or diffuse.
        const std::string surface = "pigment { rgb <1, 0.5, 0> } finish { ambient 0 diffuse 0 " + finish + " }";
        EXPECT_THAT(Rgb(floor_under(light, surface)), Is_Near(colour)) << finish;
    }
    EXPECT_THAT(floor_under("global_settings { ambient_light rgb <1, 0.5, 0> }", "pigment { rgb 1 }"),
                Is_Colour(0.1, 0.05, 0));
    // The matt floor returns 0.5 here and crand takes a random part of up to 0.2 away, so only the
    // range can be checked.
    EXPECT_THAT(floor_under(light, matt + "finish { crand 0.2 }").red,
                testing::AllOf(testing::Ge(0.3), testing::Lt(0.5)));
}

TEST(Lighting, EachKindOfLightHasItsProfile) {
    const auto cosine = [](double degrees) { return std::cos(Radians(degrees)); };
    const auto smooth = [](double t) { return t * t * (3 - 2 * t); };
    const std::string aside = " point_at <2, 0, 0>";  // 45 degrees off the origin
    // Faded light is multiplied by 2 / (1 + (distance / fade_distance) ^ fade_power), which is 2 /
    // 5 = 0.4 at distance 2. The spotlights aimed aside see the origin 45 degrees off their axis,
    // so a falloff of 44 leaves it dark and one of 60 puts it in the soft edge. The cylinders
    // aimed aside run down at x = 2, so between radius 1 and falloff 5 the origin stands at (5 -
    // 2) / (5 - 1) = 0.75.
    const struct {
        std::string light;
        double level;
    } cases[] = {
        {"2 * y rgb 0.5", 0.5},
        {"-2 * y rgb 0.5", 0},
        {"2 * y rgb 1 fade_distance 1 fade_power 2", 0.4},
        {"y rgb 0.25 fade_distance 2 fade_power 1", 1.0 / 3},
        {"2 * y rgb 0 color_map { [0.5 rgb 0.2] [1 rgb 0.3] }", 0.4},
        {"<2, 2, 0> rgb 0.5 parallel" + aside, 0.5},
        {"2 * y rgb 1 spotlight radius 50 falloff 60" + aside, 1},
        {"2 * y rgb 1 spotlight radius 50 falloff 60 tightness 2" + aside, 0.5},
        {"2 * y rgb 1 spotlight radius 30 falloff 44" + aside, 0},
        {"2 * y rgb 1 spotlight radius 30 falloff 60" + aside, smooth((cosine(45) - 0.5) / (cosine(30) - 0.5))},
        {"<2, 2, 0> rgb 1 cylinder radius 3 falloff 4 tightness 1" + aside, 0.5},
        {"<2, 2, 0> rgb 1 cylinder radius 1 falloff 5" + aside, smooth(0.75)},
        {"<2, 2, 0> rgb 1 cylinder" + aside, 0},
        {"-y rgb 1 cylinder point_at -2 * y", 0},
        {"2 * z rgb 1 spotlight point_at 0 rotate -90 * x translate y", 1},
    };
    for (const auto& [light, level] : cases) {
        EXPECT_THAT(floor_under("light_source { " + light + " }"), Is_Grey(level)) << light;
    }
}

TEST(Lighting, SomeLightsAndObjectsBendTheRules) {
    // Light and eye are both straight above, where a phong highlight would be at its full
    // strength, so a grey of 0.5 shows that the shadowless light makes none.
    EXPECT_THAT(floor_under("light_source { y rgb 0.5 shadowless }", matt + "finish { phong 1 }"), Is_Grey(0.5));
    EXPECT_THAT(floor_under("light_source { -y rgb 0.5 }", matt + "double_illuminate"), Is_Grey(0.5));

    const std::string lamp =
        "light_source { 2 * y rgb 0.5 looks_like { sphere { 0, 1 pigment { rgb x }" + glow + "} } }";
    for (const char* bounding : {"-MB", "+MB1"}) {
        EXPECT_THAT(floor_under(lamp, matt, bounding), Is_Grey(0.5));
        EXPECT_THAT(Look("<8, 2, -5>", "<8, 2, 0>", "object { " + lamp + " translate 8 * x }", bounding),
                    Is_Colour(1, 0, 0));
    }
}

TEST(Lighting, AGroupsLightsShineOnItsOwnObjectsOnly) {
    const std::string floor = " plane { y, 0 " + matt + "} ";
    const std::string red = " light_source { y rgb x } ";
    const std::string green = " light_source { y rgb y } ";
    const std::string blue = " light_source { y rgb z } ";
    const std::string filler = " sphere { -9 * y, 1 } ";
    // Each light has its own colour channel, which tells whether it reached the floor. In the last
    // case the group is copied, moved back and then undeclared, so its nested light must move with
    // the objects and outlive the name.
    const struct {
        std::string scene;
        Vector3 colour;
    } cases[] = {
        {red + "light_group {" + green + floor + "}", {0, 1, 0}},
        {red + "light_group {" + green + floor + "global_lights }", {1, 1, 0}},
        {red + floor + "light_group {" + green + filler + "}", {1, 0, 0}},
        {"light_group {" + green + "merge {" + floor + filler + "} }", {0, 1, 0}},
        {red + "light_group {" + green + "light_group {" + blue + floor + "} global_lights }", {1, 1, 1}},
        {"light_group {" + green + floor + "light_group {" + blue + filler + "} }", {0, 1, 0}},
        {"#declare G = light_group {" + green + "light_group {" + blue + floor + "} translate 50 * x }" +
             "object { G translate -50 * x } #undef G",
         {0, 1, 1}},
    };
    for (const auto& [scene, colour] : cases) EXPECT_THAT(Rgb(Look("y * 0.01", "0", scene)), Is_Near(colour)) << scene;

    EXPECT_THAT(Parse("light_group {" + floor + "}"), Warns("No light source(s) found in light group."));
    EXPECT_THAT(Parse("light_group {" + red + "}"), Warns("No object(s) found in light group."));
}

TEST(Lighting, QualityLevelsAddEffectsOneByOne) {
    // The small sphere stands between the floor and the middle of the light, but clear of the
    // lines to the light's four corners.
    const std::string scene =
        "background { rgb z } light_source { 4 * y rgb 1 area_light 4 * x, 4 * z, 2, 2 }"
        "sphere { 2 * y, 0.1 no_reflection }";
    const std::string surface = "pigment { rgb x } finish { ambient 0.1 diffuse 0.5 reflection 0.5 }";
    // Quality 1 shows the bare pigment and 3 gives ambient 0.1 plus diffuse 0.5. At 4 the sphere's
    // shadow leaves 0.1, at 5 the corners of the light all see the floor again, and by 8 half of
    // the blue sky is reflected.
    EXPECT_THAT(floor_under(scene, surface, "+Q1"), Is_Colour(1, 0, 0));
    EXPECT_THAT(floor_under(scene, surface, "+Q3"), Is_Colour(0.6, 0, 0));
    EXPECT_THAT(floor_under(scene, surface, "+Q4 +MB1"), Is_Colour(0.1, 0, 0));
    EXPECT_THAT(floor_under(scene, surface, "+Q5"), Is_Colour(0.6, 0, 0));
    EXPECT_THAT(floor_under(scene, surface, "+Q8"), Is_Colour(0.6, 0, 0.5));
}

TEST(Textures, AreLayeredMappedAndChosenBySide) {
    const std::string red = " pigment { rgb x }" + glow;
    const std::string green = " pigment { rgb y }" + glow;
    const std::string ramp =
        "texture { gradient x texture_map { [0" + red + "] [1" + green + "] } translate -0.25 * x }";
    // Over a patterned texture, the layer is seen at the surface's own point, not at the pattern's.
    const std::string cover = " pigment { gradient x color_map { [0 rgbt <0, 0, 1, 0.5>] [1 rgbt 0.5] } }" + glow;
    // A layer with transmit 0.25 lets a quarter of the red through and adds 0.75 of its green.
    // Moving the ramp by -0.25 puts the origin a quarter of the way from red to green. The cover
    // is read at x = 0, where it is half clear, so it halves the ramp to <0.375, 0.125> and adds
    // 0.5 blue.
    const struct {
        std::string surface;
        Vector3 colour;
    } cases[] = {
        {"texture {" + red + "} texture { pigment { rgbt <0, 1, 0, 0.25> }" + glow + "}", {0.25, 0.75, 0}},
        {"texture { pigment { rgb 1 }" + glow + "} texture { pigment { rgbf <1, 0.5, 0, 1> } }", {1, 0.5, 0}},
        {"texture { average texture_map { [1" + red + "] [3" + green + "] } }", {0.25, 0.75, 0}},
        {ramp, {0.75, 0.25, 0}},
        {ramp + cover, {0.375, 0.125, 0.5}},
        {ramp + cover + "texture { pigment { rgbt <0, 1, 0, 0.5> }" + glow + "}", {0.1875, 0.5625, 0.25}},
        {"texture {" + red + "} interior_texture {" + green + "}", {1, 0, 0}},
        {"texture {" + red + "} interior_texture {" + green + "} inverse", {0, 1, 0}},
    };
    for (const auto& [surface, colour] : cases) EXPECT_THAT(Rgb(floor_under("", surface)), Is_Near(colour)) << surface;

    // The plane has no texture of its own, so the cut face averages the textures of the two
    // spheres, which both contain the origin.
    const std::string cut = "intersection { sphere { 0, 2" + red + "} sphere { 0, 3" + green + "} plane { y, 0 }";
    EXPECT_THAT(Look("5 * y", "0", cut + " cutaway_textures }"), Is_Colour(0.5, 0.5, 0));
}

TEST(Textures, OfBlobComponentsAndMeshVerticesAreMixed) {
    const std::string red = " texture { pigment { rgb x }" + glow + "} ";
    const std::string green = " texture { pigment { rgb y }" + glow + "} ";
    const std::string blob = "blob { threshold 0.5 sphere { -x, 3, 1" + red + "} sphere { x, 3, 1" + green + "} }";
    // The origin is the centroid of the triangle, so each vertex weighs a third: two red and one
    // green.
    const std::string mesh = "mesh2 { vertex_vectors { 3, <-1, 0, -1>, <1, 0, -1>, <0, 0, 2> } texture_list { 2," +
                             red + green + "} face_indices { 1, <0, 1, 2>, 0, 0, 1 } }";
    EXPECT_THAT(Look("5 * y", "0", blob), Is_Colour(0.5, 0.5, 0));
    EXPECT_THAT(Look("5 * y", "0", mesh), Is_Colour(2.0 / 3, 1.0 / 3, 0));
}

TEST(Textures, AMirrorsTextureMapDoesNotTurnTheBumpsOfWhatItShows) {
    const std::string ball =
        "light_source { <3, 5, -3> rgb 1 } sphere { 3 * y, 1 normal { bumps 1 scale 0.3 }" + matt + "}";
    const std::string mirror = " pigment { rgb 0 } finish { reflection 1 } ";
    // Both entries are the same mirror, so the pattern cannot change the floor itself. Its stretch
    // and turn would show only if they leaked into the bumps of the reflected ball.
    const std::string mapped =
        "texture { bozo texture_map { [0" + mirror + "] [1" + mirror + "] } scale <1, 5, 9> rotate 40 }";
    const std::string camera = "camera { location <0, 2, -6> look_at -3 * y angle 20 }";
    EXPECT_LT(Largest_Difference(Render(camera + ball + "plane { y, 0" + mirror + "}"),
                                 Render(camera + ball + "plane { y, 0 " + mapped + "}")),
              1e-5);
}

TEST(Textures, TooManyLayersOrLevelsAreErrors) {
    const auto built_up = [](const std::string& step) {
        return Parse("#declare T = texture { pigment { rgbt 1 } } #declare I = 0; #while (I < 102) #declare T = " +
                     step + " #declare I = I + 1; #end plane { -z, -1 texture { T } }");
    };
    EXPECT_THAT(built_up("texture { T } texture { pigment { rgbt 1 } }"), Fails_With("Too many texture layers."));
    EXPECT_THAT(built_up("texture { average texture_map { [1 T] } }"), Fails_With("Too many nested textures."));
}

}  // namespace
}  // namespace corvel::test
