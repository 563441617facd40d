/*
 * Checks the picture code with small worked cases: dithering to the palette, the memory layout of
 * a display bitmap, the mapping between window and picture, the selection of a region and the
 * reading of BMP files. The BMP tests build a tiny valid file in memory and then spoil one field
 * at a time, so each refusal has a single cause.
 */
#include <gmock/gmock.h>

#include "logic/bitmap_file.h"
#include "logic/display_bitmap.h"
#include "logic/picture_geometry.h"

namespace corvel::gui {
namespace {

using testing::ElementsAre;

TEST(Dithering, ABlockAveragesToItsColour) {
    const auto palette = RenderPaletteColours();
    // The loop stops at 254 because a std::uint8_t never exceeds 255: with <= it would wrap to 0
    // and run for ever.
    for (std::uint8_t value = 0; value < 255; ++value) {
        const Rgb colour{value, 128, static_cast<std::uint8_t>(255 - value)};
        double red = 0.0, green = 0.0, blue = 0.0;
        for (int i = 0; i < 64; ++i) {
            // Walks an 8 x 8 block row by row. One palette colour may be far from the wanted one;
            // only the average over the block must come within 1.
            const Rgb shown = palette[DitheredIndex(colour, {16 + i % 8, 8 + i / 8})];
            red += shown.red / 64.0;
            green += shown.green / 64.0;
            blue += shown.blue / 64.0;
        }
        EXPECT_NEAR(red, colour.red, 1.0);
        EXPECT_NEAR(green, colour.green, 1.0);
        EXPECT_NEAR(blue, colour.blue, 1.0);
    }
}

TEST(DisplayBitmap, StoresPaddedRowsFromTheBottomUp) {
    DisplayBitmap bitmap = DisplayBitmap::create({1, 2}, DisplayDepth::FullColour).value();
    bitmap.set({0, 0}, {1, 2, 3});
    // Each row is one pixel of three bytes, blue first, plus one byte to reach a multiple of four.
    // The untouched bottom row comes first and still holds the initial 80s.
    EXPECT_THAT(bitmap.bytes(), ElementsAre(80, 80, 80, 0, 3, 2, 1, 0));
    // The byte count would pass even 64 signed bits (4e18 pixels of three bytes), so creation must
    // fail instead of wrapping.
    EXPECT_FALSE(DisplayBitmap::create({2'000'000'000, 2'000'000'000}, DisplayDepth::FullColour));
}

TEST(DisplayBitmap, TransparencyShowsACheckerboard) {
    EXPECT_EQ(OverCheckerboard({9, 9, 9}, 255, {8, 0}), (Rgb{192, 192, 192}));
    // The second argument is transparency: 51 of 255 lets a fifth of the white square through, 255
    // / 5 = 51, while green stays full. At 255 above, only the grey square is seen.
    EXPECT_EQ(OverCheckerboard({0, 255, 0}, 51, {8, 8}), (Rgb{51, 255, 51}));
}

TEST(PictureView, AFittedPictureIsCentredAndMapsPointsBack) {
    // The smaller of 800 / 200 = 4 and 600 / 100 = 6 is the scale, which leaves 200 rows, half of
    // them above the picture.
    const PictureView view = FitPicture({200, 100}, {800, 600});
    EXPECT_EQ(view.origin, (Point{0, 100}));
    EXPECT_EQ(view.shown, (Size{800, 400}));
    EXPECT_EQ(view.pixel_at({403, 107}), (Point{100, 1}));
    // Points outside the picture are clamped: (599 - 100) / 4 gives 124, but the last row is 99.
    EXPECT_EQ(view.pixel_at({-5, 599}), (Point{0, 99}));
    EXPECT_EQ(FitPicture({100, 200}, {800, 600}).origin, (Point{250, 0}));
}

TEST(Region, AStereoSelectionIsMovedIntoOneEye) {
    // Each eye is 320 wide and the starting point picks it. From 400 to 300 becomes 80 to -20 in
    // the right eye, clamped and sorted to 0 to 80; from 250 to 330 stops at 319.
    const int cases[][4] = {{10, 319, 10, 319}, {400, 300, 0, 80}, {250, 330, 250, 319}, {400, 639, 80, 319}};
    for (const auto& [from, to, left, right] : cases) {
        EXPECT_EQ(SelectRegion({from, 50}, {to, 5}, {640, 240}, true), (Region{left, 5, right, 50})) << from;
    }
}

TEST(Region, IsClampedToThePictureAndDroppedWhenTiny) {
    const Size display{101, 51};
    const Region region = SelectRegion({50, -20}, {900, 900}, display, false).value();
    // Fractions are of the last pixel's index, not of the size: 50 / 100 is 0.5 and the clamped
    // edge 100 / 100 is 1.
    EXPECT_EQ(RegionText(region, display, false), " +sc0.500000 +sr0.000000 +ec1.000000 +er1.000000");
    // One narrow side is enough to drop a region: a span of 2 is too small, 3 is kept.
    EXPECT_FALSE(SelectRegion({10, 0}, {12, 40}, display, false));
    EXPECT_TRUE(SelectRegion({10, 0}, {13, 40}, display, false));
}

TEST(Region, IsCutOutOfACommandLine) {
    EXPECT_EQ(WithoutRegion("+A +sc1 +sr2 +D", " +sc1 +sr2"), "+A +D");
    // The region text begins with a blank, which is missing when the region opens the command
    // line.
    EXPECT_EQ(WithoutRegion("+sc1 +sr2", " +sc1 +sr2"), "");
    EXPECT_EQ(WithoutRegion("+A", ""), "+A");
}

// Byte offsets in a BMP file.
enum Field {
    PixelOffset = 10,
    HeaderSize = 14,
    Width = 18,
    Height = 22,
    PlanesAndBits = 26,
    Compression = 30,
    ImageSize = 34,
    Colours = 46
};

std::string with(std::string file, Field field, std::uint32_t value) {
    // Writes the value with its lowest byte first, as BMP files store it; the file must already
    // reach four bytes past the field.
    for (int i = 0; i < 4; ++i) file[field + i] = static_cast<char>(value >> (8 * i));
    return file;
}

// 2 x 2 pixels.
std::string bitmap_file(std::uint32_t bits, const std::string& body) {
    std::string file = "BM" + std::string(52, '\0') + body;
    file = with(with(with(file, HeaderSize, 40), Width, 2), Height, 2);
    // Two 16-bit fields share this write: one plane in the low half, the bits per pixel in the
    // high half. The pixel offset stays 0.
    return with(file, PlanesAndBits, bits << 16 | 1);
}

TEST(BitmapFile, SizesAreDerivedAndNotBelieved) {
    const std::string pixels(16, 'p');
    const std::string file = bitmap_file(32, pixels);
    for (const std::string& variant : {file, with(file, ImageSize, 4), with(file, Colours, 0xFFFFFFFF)}) {
        EXPECT_EQ(PackBitmapFile(variant).value().substr(40), pixels);
    }
    // The headers and two colours end at byte 62, so offset 64 leaves a gap of two dots, which
    // packing must leave out.
    const std::string two_colours = with(bitmap_file(1, "BGR0bgr0..row1row2"), PixelOffset, 64);
    EXPECT_EQ(PackBitmapFile(two_colours).value().substr(40), "BGR0bgr0row1row2");
}

TEST(BitmapFile, RefusesWhatIsShortOrUnknown) {
    const std::string file = bitmap_file(32, std::string(16, 'p'));
    // Some values are picked to break careless arithmetic: the offset 0xFFFFFFF0 plus 16 bytes
    // wraps to 0 in 32 bits, and the height 0x80000000 has no positive counterpart. The 8-bit file
    // is too short for its colour table.
    const std::string bad_files[] = {
        file.substr(0, file.size() - 1), file.substr(0, 20),
        with(file, HeaderSize, 12),      with(file, PixelOffset, 0xFFFFFFF0),
        with(file, Height, 0x80000000),  with(with(file, Width, 0x7FFFFFFF), Height, 0x7FFFFFFF),
        with(file, Compression, 4),      bitmap_file(8, std::string(16, 'p')),
    };
    for (const std::string& bad : bad_files) EXPECT_FALSE(PackBitmapFile(bad)) << &bad - bad_files;
}

TEST(BitmapFile, OnlyAPlainPictureOfTheSameSizeCanBeContinued) {
    EXPECT_TRUE(CheckContinueBitmap(bitmap_file(24, ""), {2, 2}));
    EXPECT_FALSE(CheckContinueBitmap(bitmap_file(24, ""), {2, 3}));
    // A negative side turns off the comparison for both sides: height 3 passes although the file
    // has 2.
    EXPECT_TRUE(CheckContinueBitmap(bitmap_file(24, ""), {-1, 3}));
    EXPECT_TRUE(CheckContinueBitmap(bitmap_file(24, ""), {5, -1}));
    EXPECT_FALSE(CheckContinueBitmap(bitmap_file(8, ""), {2, 2}));
    EXPECT_FALSE(CheckContinueBitmap("", {2, 2}));
}

}  // namespace
}  // namespace corvel::gui
