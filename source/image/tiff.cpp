// Reads TIFF pictures through libtiff. Plain palette pictures keep their indices, for height fields and material maps;
// everything else is left to the library's RGBA reader.
#include <tiffio.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "base/outside_calls.h"
#include "image/picture_source.h"
#include "image/readers.h"

namespace corvel {
namespace {

using TiffPtr = std::unique_ptr<TIFF, decltype(&TIFFClose)>;

InputFileStream& stream_of(thandle_t handle) {
    return *static_cast<InputFileStream*>(handle);
}

tmsize_t read_bytes(thandle_t handle, void* bytes, tmsize_t count) {
    return static_cast<tmsize_t>(FileStream_Read_Some(stream_of(handle), bytes, static_cast<std::size_t>(count)));
}

// The library survives a bad offset in a tag that it can do without, so that must not leave the stream failed.
toff_t seek(thandle_t handle, toff_t offset, int whence) {
    InputFileStream& stream = stream_of(handle);
    const auto size = static_cast<toff_t>(FileStream_Size(stream));
    const toff_t position = offset + (whence == SEEK_SET ? 0 : whence == SEEK_END ? size : FileStream_Position(stream));
    return position <= size && FileStream_Seek(stream, static_cast<std::int64_t>(position)) ? position : ~toff_t{0};
}

TiffPtr open_tiff(InputFileStream& stream) {
    TIFFSetWarningHandler(nullptr);
    TIFFSetErrorHandler(nullptr);
    const auto write = [](thandle_t, void*, tmsize_t) -> tmsize_t { return -1; };
    const auto close = [](thandle_t) { return 0; };
    const auto size = [](thandle_t handle) { return static_cast<toff_t>(FileStream_Size(stream_of(handle))); };
    return {TIFFClientOpen(stream.name.c_str(), "rm", &stream, read_bytes, write, seek, close, size, nullptr, nullptr),
            TIFFClose};
}

// 0 for a tag that is absent and has no default. The type must be exactly the tag's.
template <typename Value>
Value tag_value(TIFF* tiff, std::uint32_t tag) {
    Value value = 0;
    TIFFGetFieldDefaulted(tiff, tag, &value);
    return value;
}

// Some programs write values of eight bits where the format wants sixteen.
Array<PaletteEntry> read_palette(const PictureSource& source, TIFF* tiff, int bits) {
    std::uint16_t* red = nullptr;
    std::uint16_t* green = nullptr;
    std::uint16_t* blue = nullptr;
    if (TIFFGetField(tiff, TIFFTAG_COLORMAP, &red, &green, &blue) == 0) source.fail();
    Array<PaletteEntry> palette;
    for (int i = 0; i < 1 << bits; ++i) palette.push_back({red[i], green[i], blue[i]});

    const auto is_wide = [](const PaletteEntry& entry) { return std::max({entry.red, entry.green, entry.blue}) > 255; };
    if (std::ranges::none_of(palette, is_wide)) return palette;
    for (PaletteEntry& entry : palette) {
        for (std::uint16_t* channel : {&entry.red, &entry.green, &entry.blue}) *channel /= 65535 / 255;
    }
    return palette;
}

void read_indices(const PictureSource& source, TIFF* tiff, int bits, Image& image) {
    Array<std::uint8_t> packed((static_cast<std::size_t>(image.width) * bits + 7) / 8);
    if (TIFFScanlineSize64(tiff) != packed.size()) source.fail();
    for (int y = 0; y < image.height; ++y) {
        if (TIFFReadScanline(tiff, packed.data(), y, 0) < 0) source.fail();
        Unpack_Samples(packed, bits, Index_Row(image, y));
    }
}

void read_colours(const PictureSource& source, TIFF* tiff, Image& image) {
    constexpr int stop_on_error = 1;
    Array<std::uint32_t> raster(image.colour8.size());
    if (TIFFReadRGBAImageOriented(tiff, image.width, image.height, raster.data(), ORIENTATION_TOPLEFT, stop_on_error) ==
        0) {
        source.fail();
    }
    image.has_transmit = true;
    std::ranges::transform(raster, image.colour8.begin(), [](std::uint32_t pixel) {
        return Make_Pixel(TIFFGetR(pixel), TIFFGetG(pixel), TIFFGetB(pixel), TIFFGetA(pixel));
    });
}

}  // namespace

// The library takes locks of the C library's, as it reads an environment variable with the strips' places and as it
// formats a message, so the whole reading runs as an outside call.
void Load_TIFF_Image(Image& image, const std::string& name) {
    constexpr int best_pixels_per_byte = 16384;
    constexpr const char* cannot_read = "Cannot read TIFF image.";
    PictureSource source(name, FileKind::TIFF, cannot_read, cannot_read);
    const OutsideCall outside;
    const TiffPtr file = open_tiff(source.file());
    TIFF* tiff = file.get();
    if (!tiff) source.fail();

    const auto width = tag_value<std::uint32_t>(tiff, TIFFTAG_IMAGEWIDTH);
    const auto height = tag_value<std::uint32_t>(tiff, TIFFTAG_IMAGELENGTH);
    source.check_size(width, height, best_pixels_per_byte);
    if (TIFFIsTiled(tiff) != 0) {
        source.check_size(tag_value<std::uint32_t>(tiff, TIFFTAG_TILEWIDTH),
                          tag_value<std::uint32_t>(tiff, TIFFTAG_TILELENGTH), best_pixels_per_byte);
    }

    const int bits = tag_value<std::uint16_t>(tiff, TIFFTAG_BITSPERSAMPLE);
    const bool is_indexed = tag_value<std::uint16_t>(tiff, TIFFTAG_PHOTOMETRIC) == PHOTOMETRIC_PALETTE && bits >= 1 &&
                            bits <= 8 && tag_value<std::uint16_t>(tiff, TIFFTAG_SAMPLESPERPIXEL) == 1 &&
                            TIFFIsTiled(tiff) == 0;
    Allocate_Image(image, static_cast<int>(width), static_cast<int>(height),
                   is_indexed ? ImageStorage::Indexed : ImageStorage::Colour8);
    if (!is_indexed) return read_colours(source, tiff, image);
    image.palette = read_palette(source, tiff, bits);
    read_indices(source, tiff, bits, image);
}

}  // namespace corvel
