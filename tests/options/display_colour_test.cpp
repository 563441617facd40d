/*
 * Checks how floating-point colours become display bytes and how gamma correction changes a
 * colour.
 */
#include "options/display_colour.h"

#include "options/options_fixture.h"

namespace corvel::test {
namespace {

using testing::FieldsAre;
using DisplayColourTest = OptionsTest;

TEST_F(DisplayColourTest, ChannelsTruncateAndGreyWhiteIsWhite) {
    // 0.999 * 255 = 254.7 is cut to 254, and the fourth byte comes from the fifth component, 0.25.
    EXPECT_THAT(Colour_To_Pixel({0.999F, 0.5F, 1.0F, 0.0F, 0.25F}), FieldsAre(254, 127, 255, 63));
    give({"Palette=g"});
    EXPECT_THAT(Colour_To_Pixel({0, 1, 0}), FieldsAre(150, 150, 150, 0));
    EXPECT_THAT(Colour_To_Pixel({1, 1, 1}), FieldsAre(255, 255, 255, 0));
}

TEST_F(DisplayColourTest, GammaActsOnColourAndOpacityButNotOnFilter) {
    Colour colour{0.25F, 1.0F, 0.0F, 0.25F, 0.75F};
    options.gamma_exponent = 0.5F;
    Gamma_Correct_Colour(colour);
    EXPECT_EQ(colour.red, 0.25F);
    options.gamma_correct = true;
    // Opacity is 1 - 0.75 = 0.25; raised to 0.5 it becomes 0.5, which leaves 0.5 as the last
    // component.
    Gamma_Correct_Colour(colour);
    EXPECT_THAT(colour, FieldsAre(0.5F, 1.0F, 0.0F, 0.25F, 0.5F));
}

}  // namespace
}  // namespace corvel::test
