// The pixels shown in the render window, laid out as a Windows bitmap: full colour, or dithered to a fixed palette.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "logic/picture_geometry.h"

namespace corvel::gui {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    friend bool operator==(Rgb, Rgb) = default;
};

enum class DisplayDepth { Dithered = 8, FullColour = 24 };

constexpr int palette_size = 256;
// So many entries at each end of the palette are the system's; RenderPaletteColours leaves them black.
constexpr int system_colours = 10;

std::array<Rgb, palette_size> RenderPaletteColours();

// The palette entry that stands for a colour at this pixel.
std::uint8_t DitheredIndex(Rgb colour, Point pixel);

// Shows transparency: `alpha` 0 leaves the colour alone and 255 leaves only a light checkerboard.
Rgb OverCheckerboard(Rgb colour, int alpha, Point pixel);

class DisplayBitmap {
public:
    // Filled with the dark checkerboard that marks pixels not yet traced. Nothing if it is too large.
    static std::optional<DisplayBitmap> create(Size size, DisplayDepth depth);

    Size size() const { return size_; }
    DisplayDepth depth() const { return depth_; }
    // Rows run from the bottom up, each padded to four bytes; a full-colour pixel is blue, green, red.
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

    bool contains(Point pixel) const {
        return pixel.x >= 0 && pixel.x < size_.width && pixel.y >= 0 && pixel.y < size_.height;
    }
    void set(Point pixel, Rgb colour);

private:
    DisplayBitmap(Size size, DisplayDepth depth, std::size_t stride);

    Size size_;
    DisplayDepth depth_;
    std::size_t stride_;
    std::vector<std::uint8_t> bytes_;
};

}  // namespace corvel::gui
