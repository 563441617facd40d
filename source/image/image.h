// A picture held in memory, with the settings that say how a scene wraps it around an object. Image maps, bump maps,
// material maps, image patterns and height fields share one as Shared<Image>.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "base/flags.h"
#include "base/memory.h"
#include "math/colour.h"

namespace corvel {

// File formats and, from IMG_OLD_STYLE on, what the user of a picture asks of the parser and the readers.
enum ImageFileType : std::uint32_t {
    IMG_NONE = 0,
    IMG_GIF = 0x1,
    IMG_POT = 0x2,  // a GIF of double width: high bytes in the left half, low bytes in the right
    IMG_SYS = 0x4,  // BMP
    IMG_IFF = 0x8,
    IMG_TGA = 0x10,
    IMG_PGM = 0x40,
    IMG_PPM = 0x80,
    IMG_PNG = 0x100,
    IMG_JPEG = 0x200,
    IMG_TIFF = 0x400,

    IMG_OLD_STYLE = 0x20,  // an orientation vector may precede the file type
    IMG_GAMMA = 0x800,     // apply the gamma recorded in a PNG file
    IMG_KEEP16 = 0x1000,   // keep 16-bit grey as red = high byte, green = low byte
    IMG_MATERIAL = 0x10000,
};

// A scene may give any number; one that is not named here projects as Planar.
enum class ImageMapping : int { Planar = 0, Spherical = 1, Cylindrical = 2, Torus = 5 };
enum class ImageInterpolation : int { None = 0, Bilinear = 2, NormalisedDistance = 4 };
enum class ImageValueSource { Index, Colour, Alpha };

// Which of an Image's arrays holds its pixels.
enum class ImageStorage { Indexed, Colour8, Grey16, Colour16 };

// Every channel runs from 0 to 255.
struct PaletteEntry {
    std::uint16_t red = 0, green = 0, blue = 0, filter = 0, transmit = 0;
};

template <typename Sample>
struct ImagePixel {
    Sample red = 0, green = 0, blue = 0, transmit = 0;
};
using Pixel8 = ImagePixel<std::uint8_t>;
using Pixel16 = ImagePixel<std::uint16_t>;

struct Image {
    ImageFileType file_type = IMG_NONE;
    Flags<ImageFileType> flags;  // the formats allowed and the requests made

    ImageMapping mapping = ImageMapping::Planar;
    ImageInterpolation interpolation = ImageInterpolation::None;
    ImageValueSource value_source = ImageValueSource::Index;
    bool once = false;
    float cell_width = 0.0f;  // pixels per unit of u
    float cell_height = 0.0f;
    double offset_u = 0.0;  // in pixels
    double offset_v = 0.0;
    double filter_all = 0.0;  // added to every pixel of a picture without palette
    double transmit_all = 0.0;

    int width = 0;
    int height = 0;
    int stride = 0;  // stored pixels per row: more than the width only for IMG_POT
    ImageStorage storage = ImageStorage::Colour8;
    bool has_transmit = false;    // whether `colour8` or `colour16` carries transmit values
    Array<PaletteEntry> palette;  // 1 to 256 entries when the storage is Indexed, else none
    Array<std::uint8_t> indices;
    Array<Pixel8> colour8;
    Array<std::uint16_t> grey16;
    Array<Pixel16> colour16;

    // Remembered by Image_Is_Opaque, which is asked again for every copy of a pigment.
    mutable std::optional<bool> some_pixel_transmits;

    // Where a pixel lies in its array. Row 0 is the top of the picture.
    std::size_t position(int x, int y) const { return static_cast<std::size_t>(y) * stride + x; }

    // A file may use indices that its palette lacks; they take the last colour.
    const PaletteEntry& palette_entry(std::size_t index) const { return palette[std::min(index, palette.size() - 1)]; }
};

// Whether a picture of this size can be held. Sizes from outside must pass this before Allocate_Image.
bool Is_Reasonable_Image_Size(std::int64_t width, std::int64_t height);

// Sets the size, the cell size and the storage, with every sample 0.
void Allocate_Image(Image& image, int width, int height, ImageStorage storage);

// The colour of a pixel inside the picture; without a palette it includes `filter_all` and `transmit_all`.
Colour Image_Colour_At(const Image& image, int x, int y);

// The palette index of a pixel inside the picture, or -1 when there is no palette.
inline int Image_Index_At(const Image& image, int x, int y) {
    return image.storage == ImageStorage::Indexed ? image.indices[image.position(x, y)] : -1;
}

// The 16-bit height that a pixel stands for in a height field.
std::uint16_t image_height_at(const Image& image, int x, int y);

// True when no pixel can let light through.
bool Image_Is_Opaque(const Image& image);

}  // namespace corvel
