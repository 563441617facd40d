/*
 * Allocates the pixels of a picture and turns them into colours, heights and an answer about
 * opacity. The storage chosen in Allocate_Image decides which array is filled, and the lookups
 * branch on that same field to find it again. They do not check coordinates, so callers must keep
 * x and y inside the picture. The search for transmitting pixels runs once and its result is kept
 * in the Image, so the pixels must be complete before opacity is first asked for.
 */
#include "image/image.h"

#include "base/messages.h"

namespace corvel {
namespace {

constexpr std::int64_t max_side = 1'000'000;
constexpr std::int64_t max_pixels = std::int64_t{1} << 29;

template <typename Channels>
Colour scaled_colour(const Channels& pixel, double scale, double filter, double extra_transmit) {
    return Make_Colour(pixel.red * scale, pixel.green * scale, pixel.blue * scale, filter,
                       pixel.transmit * scale + extra_transmit);
}

template <typename Pixels>
bool any_transmits(const Pixels& pixels) {
    return std::ranges::any_of(pixels, [](const auto& pixel) { return pixel.transmit != 0; });
}

}  // namespace

bool Is_Reasonable_Image_Size(std::int64_t width, std::int64_t height) {
    // The sides are tested before the product, which therefore stays within 10^12. 30000 x 20000
    // passes on its sides, but its 600 million pixels exceed 2^29.
    return width > 0 && height > 0 && width <= max_side && height <= max_side && width * height <= max_pixels;
}

void Allocate_Image(Image& image, int width, int height, ImageStorage storage) {
    image.width = image.stride = width;
    image.height = height;
    image.cell_width = static_cast<float>(width);
    image.cell_height = static_cast<float>(height);
    image.storage = storage;

    // The position just past the last row, that is height * stride.
    const std::size_t count = image.position(0, height);
    switch (storage) {
        case ImageStorage::Indexed: return image.indices.assign(count, 0);
        case ImageStorage::Colour8: return image.colour8.assign(count, {});
        case ImageStorage::Grey16: return image.grey16.assign(count, 0);
        case ImageStorage::Colour16: return image.colour16.assign(count, {});
    }
}

Colour Image_Colour_At(const Image& image, int x, int y) {
    constexpr double per_byte = 1.0 / 255.0;
    constexpr double per_word = 1.0 / 65535.0;
    const std::size_t at = image.position(x, y);
    if (image.storage == ImageStorage::Colour8) {
        return scaled_colour(image.colour8[at], per_byte, image.filter_all, image.transmit_all);
    }
    if (image.storage == ImageStorage::Indexed) {
        const PaletteEntry& entry = image.palette_entry(image.indices[at]);
        // The entry brings its own filter and transmit values, on the same scale as its colours.
        return scaled_colour(entry, per_byte, entry.filter * per_byte, 0.0);
    }
    if (image.storage == ImageStorage::Grey16) {
        return Make_Colour(Uniform_Vector(image.grey16[at] * per_word), image.filter_all, image.transmit_all);
    }
    return scaled_colour(image.colour16[at], per_word, image.filter_all, image.transmit_all);
}

std::uint16_t image_height_at(const Image& image, int x, int y) {
    if (image.file_type == IMG_NONE || image.file_type == IMG_IFF)
        Report_Error("Unknown image type in image_height_at.");

    const auto word = [](int high, int low) { return static_cast<std::uint16_t>(high << 8 | low); };
    const std::size_t at = image.position(x, y);
    if (image.storage == ImageStorage::Indexed) {
        // With width 100 and stride 200, pixel (3, 2) has its high byte at 403 and its low byte at
        // 503. In other formats the index is the high byte alone, so 200 gives 51200.
        return word(image.indices[at], image.file_type == IMG_POT ? image.indices[at + image.width] : 0);
    }
    if (image.storage == ImageStorage::Colour8) return word(image.colour8[at].red, image.colour8[at].green);
    if (image.storage == ImageStorage::Grey16) return image.grey16[at];
    const Pixel16& pixel = image.colour16[at];
    return static_cast<std::uint16_t>(Grey(Make_Colour(pixel.red, pixel.green, pixel.blue)));
}

bool Image_Is_Opaque(const Image& image) {
    if (image.storage == ImageStorage::Indexed) {
        return std::ranges::all_of(image.palette,
                                   [](const PaletteEntry& entry) { return entry.filter == 0 && entry.transmit == 0; });
    }
    if (image.filter_all != 0.0 || image.transmit_all != 0.0) return false;
    // Spares a search through all pixels.
    if (!image.has_transmit) return true;
    if (!image.some_pixel_transmits) {
        // An empty array counts as not transmitting, so both can be asked whatever the storage.
        image.some_pixel_transmits = any_transmits(image.colour8) || any_transmits(image.colour16);
    }
    return !*image.some_pixel_transmits;
}

}  // namespace corvel
