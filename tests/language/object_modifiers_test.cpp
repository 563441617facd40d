/*
 * Feeds small scenes to the engine and checks how modifiers written after a shape are accepted,
 * refused or applied. The first tests run tables of scene text against the fatal error or warning
 * it should draw. The later ones look at results: printed extents, the count of frame level
 * objects and rendered pixels. Several concern bounds, which are dropped with a warning on some
 * shapes and must then leave no trace in the picture.
 */
#include "support/harness.h"

namespace corvel::test {
namespace {

using testing::HasSubstr;

TEST(ObjectModifiers, MisplacedOnesAreFatal) {
    // Spliced into the last four rows, which try clips and bounds in both orders. Once one is
    // linked to the other, as in `bounded_by { clipped_by }`, nothing more can be added to it, and
    // a link is refused where the list to be linked already holds something.
    const std::string ball = "sphere { 0, 1 } ";
    const std::pair<std::string, std::string> cases[] = {
        {"sturm", "Keyword 'sturm' cannot be used with this object."},
        {"hierarchy", "Keyword 'hierarchy' cannot be used with this object."},
        {"split_union on", "split_union found in non-union object."},
        {"cutaway_textures", "cutaway_textures can only be used with intersection and difference."},
        {"pigment { rgb 1 } uv_mapping", "uv_mapping must be specified before texture."},
        {"interior_texture { pigment { rgb 1 } }", "Interior texture requires an exterior texture."},
        {"light_source { 0, 1 }", "Light source must be defined using new syntax."},
        {"clipped_by { triangle { 0, x, y } }", "Illegal texture or patch in clip, bound or object pattern."},
        {"bounded_by { }", "Expected 'object'"},
        {"clipped_by { " + ball + "} bounded_by { clipped_by } bounded_by { " + ball + "}", "Cannot add bounds after"},
        {"bounded_by { " + ball + "} clipped_by { bounded_by } clipped_by { " + ball + "}", "Cannot add clips after"},
        {"bounded_by { " + ball + "} bounded_by { clipped_by }", "Cannot link clips with previous bounds."},
        {"clipped_by { " + ball + "} clipped_by { bounded_by }", "Cannot link bounds with previous clips."},
    };
    for (const auto& [modifiers, message] : cases) {
        // The sphere around the modifiers is complete in itself, so the error can come only from
        // the modifiers.
        EXPECT_THAT(Parse("sphere { 0, 1 " + modifiers + " }"), Fails_With(message)) << modifiers;
    }
}

// Some rows hinge on their numbers. The matrix has 0, 0, 0 as its first column, and the two
// spheres of the first intersection have radius 1 but lie at least 9 apart, so they have no space
// in common.
TEST(ObjectModifiers, DoubtfulOnesWarn) {
    const std::pair<std::string, std::string> cases[] = {
        {"sphere { 0, 1 matrix <0,0,0, 0,1,0, 0,0,1, 0,0,0> }", "Illegal matrix column"},
        {"sphere { 0, 1 colour red 1 }", "Quick color belongs in texture. Color ignored."},
        {"sphere { 0, 1 bounded_by { box { -1, 1 } } }", "Unnecessary bounding object removed."},
        {"union { sphere { 0, 1 } box { 0, 1 } bounded_by { box { -1, 1 } } }", "Bounded CSG union split."},
        {"union { sphere { 0, 1 } }", "Should have at least 2 objects in csg."},
        {"intersection { sphere { 0, 1 } sphere { 9, 1 } }", "Degenerate CSG bounding box (not used!)."},
        {"intersection { sphere { 0, 1 } triangle { 0, x, y } }", "Patch objects not allowed in intersection."},
        {"triangle { 0, x, y inverse }", "Cannot invert a patch object."},
        {"sphere { 0, 1 photons { target pass_through } }", "Turning off refraction."},
        {"union { sphere { 0, 1 photons { pass_through refraction on } } box { 0, 1 } photons { target } }",
         "Turning off pass_through."},
        {"light_source { 0, 1 area_light x, y, 1, 4 orient }", "more than one sample along each axis."},
        {"light_source { 0, 1 projected_through { sphere { 0, 1 pigment { rgb 1 } } } }", "texture removed."},
    };
    for (const auto& [scene, message] : cases) EXPECT_THAT(Parse(scene), Warns(message)) << scene;
}

// The order shows in the numbers. The sphere reaches <1, 2, 1>; doubling gives <2, 4, 2> and the
// shift along x gives <3, 4, 2>, whereas shifting first would give 4 for x. The inverse has to
// undo the shift before halving: (3 - 1) / 2 = 1, not 3 / 2 - 1 = 0.5.
TEST(ObjectModifiers, TransformBlocksComposeInOrderAndInvertAsAWhole) {
    const RunResult run = Parse(R"(
        #declare T = transform { scale 2 translate x }
        #declare A = sphere { y, 1 transform T }
        #declare B = box { A transform { inverse T } }
        #debug concat(vstr(3, max_extent(A), ",", 0, 0), " ", vstr(3, max_extent(B), ",", 0, 0)))");
    EXPECT_EQ(run.debug, "3,4,2 1,2,1");
}

TEST(FrameObjects, OnlyShapesWithAGoodBoxOfTheirOwnLoseTheirBounds) {
    const std::pair<std::string, bool> cases[] = {
        {"torus { 2, 1", true},
        {"quadric { 1, 0, 0, -1", true},
        {"quadric { 1, 1, 0, -1", false},
        {"poly { 2, <1, 0, 0, 0, 1, 0, 0, 1, 0, -1>", false},
        {"merge { sphere { 0, 1 } box { 0, 1 }", false},
    };
    for (const auto& [shape, removed] : cases) {
        // The shapes in the table are left open so that the bounds can be added here. Rows marked
        // false must stay free of the warning, so a change that drops bounds too eagerly fails as
        // well.
        EXPECT_THAT(Parse(shape + " bounded_by { box { -3, 3 } } }").warning,
                    testing::Conditional(removed, HasSubstr("Unnecessary"), testing::Not(HasSubstr("Unnecessary"))))
            << shape;
    }
}

TEST(FrameObjects, AShapeThatLosesItsBoundsIsSeenWhole) {
    const std::string view =
        "camera { location -10 * z look_at 0 angle 40 } light_source { <-5, 9, -9> rgb 1 } #default { pigment { rgb 1 "
        "} }";
    // Smaller than the shapes on purpose: a sphere of radius 3 would be visibly cut if this box
    // still had an effect after the warning.
    const std::string bounds = " bounded_by { box { -1, 1 } }";
    const std::string shapes[] = {
        "sphere { 0, 3 %s }",
        "#declare S = sphere { 0, 3 %s } object { S translate x scale 0.9 }",
        "torus { 2.5, 0.5 %s rotate -60 * x }",
        "sphere { 0, 3 clipped_by { box { -2, 2 } } %s }",
    };
    for (std::string shape : shapes) {
        const std::size_t slot = shape.find("%s");
        // Works on a copy, because `replace` alters the string in place and the same slot is
        // filled with the bounds just below.
        const RunResult whole = Render(view + std::string(shape).replace(slot, 2, ""), "+W32 +H24 -MB");
        shape.replace(slot, 2, bounds);
        EXPECT_THAT(whole.warning, testing::Not(HasSubstr("Unnecessary")));
        for (const char* bounding : {"+MB1", "-MB"}) {
            const RunResult bounded = Render(view + shape, std::string("+W32 +H24 ") + bounding);
            EXPECT_THAT(bounded.warning, HasSubstr("Unnecessary bounding object removed."));
            // An exact match is asked for, under both bounding switches, though the reference
            // picture was made with -MB only.
            EXPECT_EQ(Largest_Difference(bounded, whole), 0.0) << shape << ' ' << bounding;
        }
    }
}

TEST(FrameObjects, MembersInheritWhatTheyLackAndUnionsAreSplit) {
    const std::string scene = R"(
        camera { orthographic location -5 * z right 4 * x up y }
        #default { finish { ambient 1 } }
        union { sphere { -x, 1 } sphere { x, 1 pigment { green 1 } } pigment { red 1 } )";
    // `scene` leaves the union open, so each use can end it differently. The view is 4 wide and 2
    // pixels across, which centres the pixels on x = -1 and x = 1, one for each sphere. Split, the
    // union counts as 2 objects; with the split off it counts as one, and the plane is the second
    // and the infinite one.
    const RunResult split = Render(scene + "}", "+W2 +H1");
    EXPECT_THAT(split.pixel(0, 0), Is_Colour(1, 0, 0));
    EXPECT_THAT(split.pixel(1, 0), Is_Colour(0, 1, 0));
    EXPECT_THAT(split.render, HasSubstr("Scene contains 2 frame level objects; 0 infinite."));
    EXPECT_THAT(Parse(scene + "split_union off } plane { y, 0 }").render,
                HasSubstr("2 frame level objects; 1 infinite."));
}

}  // namespace
}  // namespace corvel::test
