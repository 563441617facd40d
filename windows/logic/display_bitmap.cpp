/*
 * Builds a Windows bitmap in memory, and the palette that its 8-bit form refers to. A bitmap
 * starts in create, which checks the size; the constructor then fills it through set, the same way
 * later pixels arrive. At 8 bits set stores an index from DitheredIndex, which means something
 * only together with the table from RenderPaletteColours: both count red in ones, green in sixes
 * and blue in thirty-sixes from cube_start on. OverCheckerboard stands apart and only computes a
 * colour.
 */
#include "logic/display_bitmap.h"

#include <algorithm>
#include <limits>
#include <new>

namespace corvel::gui {
namespace {

// The middle of the palette is a cube of six levels a channel.
constexpr int cube_start = 20;
constexpr int cube_levels = 6;
constexpr int cube_size = cube_levels * cube_levels * cube_levels;
constexpr int level_step = 51;

// These ten colours fill entries 10 to 19, right up to cube_start, and the ten of after_cube fill
// 236 to 245. Another entry in either would run into its neighbour's range.
constexpr Rgb before_cube[] = {{84, 252, 84},   {84, 252, 252}, {252, 84, 84}, {252, 84, 252}, {252, 252, 84},
                               {252, 252, 252}, {0, 0, 0},      {20, 20, 20},  {32, 32, 32},   {44, 44, 44}};
constexpr Rgb after_cube[] = {{64, 64, 44}, {60, 64, 44}, {52, 64, 44}, {48, 64, 44}, {44, 64, 44},
                              {44, 64, 48}, {44, 64, 52}, {44, 64, 60}, {44, 64, 64}, {44, 60, 64}};

// Bayer's 8 x 8 ordered-dither matrix, scaled to one level step. Indexed [x][y].
constexpr std::uint8_t thresholds[8][8] = {
    {0, 38, 9, 47, 2, 40, 11, 50},    {25, 12, 35, 22, 27, 15, 37, 24}, {6, 44, 3, 41, 8, 47, 5, 43},
    {31, 19, 28, 15, 34, 21, 31, 18}, {1, 39, 11, 49, 0, 39, 10, 48},   {27, 14, 36, 23, 26, 13, 35, 23},
    {7, 46, 4, 43, 7, 45, 3, 42},     {33, 20, 30, 17, 32, 19, 29, 16},
};

// Bit 3 of x ^ y flips every 8 pixels in either direction: (8, 0) is odd, (8, 8) is even again.
bool on_odd_square(Point pixel) {
    return ((pixel.x ^ pixel.y) & 8) != 0;
}

}  // namespace

std::array<Rgb, palette_size> RenderPaletteColours() {
    std::array<Rgb, palette_size> colours{};
    std::ranges::copy(before_cube, colours.begin() + system_colours);
    const auto level = [](int digits) { return static_cast<std::uint8_t>(digits % cube_levels * level_step); };
    for (int i = 0; i < cube_size; ++i) {
        // Entry 51 has i = 31, digits 1, 5, 0, so it starts as {51, 255, 0} before it is
        // overwritten below.
        colours[cube_start + i] = {level(i), level(i / cube_levels), level(i / (cube_levels * cube_levels))};
    }
    // The neighbours of pure green and pure blue are shown as the pure colours.
    colours[51] = colours[86] = {0, 255, 0};
    colours[201] = colours[206] = {0, 0, 255};
    std::ranges::copy(after_cube, colours.begin() + cube_start + cube_size);
    return colours;
}

std::uint8_t DitheredIndex(Rgb colour, Point pixel) {
    const int threshold = thresholds[pixel.x & 7][pixel.y & 7];
    // A value of 80 is level 1 with 29 left over: it becomes 2 where the threshold is below 29 and
    // stays 1 elsewhere, so an area averages out near 80. 255 leaves nothing over, so level 5 is
    // never exceeded.
    const auto level = [&](int value) { return value / level_step + (threshold < value % level_step ? 1 : 0); };
    return static_cast<std::uint8_t>(cube_start + level(colour.red) +
                                     cube_levels * (level(colour.green) + cube_levels * level(colour.blue)));
}

Rgb OverCheckerboard(Rgb colour, int alpha, Point pixel) {
    const int background = on_odd_square(pixel) ? 192 : 255;
    const auto blend = [&](int value) {
        return static_cast<std::uint8_t>((background * alpha + (255 - alpha) * value) / 255);
    };
    return {blend(colour.red), blend(colour.green), blend(colour.blue)};
}

std::optional<DisplayBitmap> DisplayBitmap::create(Size size, DisplayDepth depth) {
    if (size.width < 1 || size.height < 1) return std::nullopt;
    // The enum's value is the bits per pixel. Five full-colour pixels take 120 bits, rounded up to
    // 16 bytes. The 64-bit product cannot overflow, and the limit is divided by the height below
    // so that stride times height need not be computed first.
    const std::int64_t stride = (std::int64_t{size.width} * static_cast<int>(depth) + 31) / 32 * 4;
    // Windows counts the bytes of a bitmap in 32 bits.
    if (stride > std::numeric_limits<std::int32_t>::max() / size.height) return std::nullopt;
    try {
        return DisplayBitmap(size, depth, static_cast<std::size_t>(stride));
    } catch (const std::bad_alloc&) {
        // To the caller, running out of memory looks the same as a size that is too large.
        return std::nullopt;
    }
}

DisplayBitmap::DisplayBitmap(Size size, DisplayDepth depth, std::size_t stride)
    : size_(size), depth_(depth), stride_(stride), bytes_(stride * size.height) {
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) set({x, y}, on_odd_square({x, y}) ? Rgb{} : Rgb{80, 80, 80});
    }
}

void DisplayBitmap::set(Point pixel, Rgb colour) {
    // The top row of the picture is the last in memory: with 4 rows, y = 0 starts at 3 * stride_.
    // The pixel must satisfy contains, since its coordinates are used as they come.
    std::uint8_t* row = &bytes_[stride_ * (size_.height - 1 - pixel.y)];
    if (depth_ == DisplayDepth::Dithered) {
        row[pixel.x] = DitheredIndex(colour, pixel);
    } else {
        std::uint8_t* channels = row + std::size_t{3} * pixel.x;
        channels[0] = colour.blue;
        channels[1] = colour.green;
        channels[2] = colour.red;
    }
}

}  // namespace corvel::gui
