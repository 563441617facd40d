/*
 * Checks that colours are clipped to the range 0 to 1 and survive packing into shared exponent
 * bytes within a small error.
 */
#include "math/colour.h"

#include "support/harness.h"

namespace corvel::test {
namespace {

TEST(Colour, ClippingAlsoRemovesNaN) {
    EXPECT_EQ(Clip_Colour({1.5F, -0.2F, NAN, 2.0F, 0.3F}), (Colour{1.0F, 0.0F, 0.0F, 1.0F, 0.3F}));
}

// The brightest channel sets the exponent for all, so 1, 0.5 and 0.25 become 128, 64 and 32.
TEST(Colour, SharedExponentKeepsItsBytesAndReadsBackAtAnyBrightness) {
    EXPECT_EQ(Colour_To_Shared_Exponent({1.0F, 0.5F, 0.25F}), (SharedExponentColour{128, 64, 32, 251}));
    for (const double brightness : {0.0, 1e-20, 0.003, 1.0, 31.9, 32.0, 63.0, 1e9}) {
        const Colour colour =
            Shared_Exponent_To_Colour(Colour_To_Shared_Exponent(Make_Colour(brightness, brightness / 3, -1)));
        EXPECT_THAT(colour, Is_Colour(brightness, brightness / 3, 0.0, brightness / 128)) << brightness;
    }
}

}  // namespace
}  // namespace corvel::test
