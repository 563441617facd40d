// What the picture readers share: a file whose every failure is a fatal error that names it, and helpers for palettes.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "base/file_location.h"
#include "image/image.h"

namespace corvel {

constexpr std::size_t max_palette_size = 256;

class PictureSource {
public:
    PictureSource(const std::string& name, FileKind kind, const std::string& cannot_open, const char* cannot_read,
                  IfMissing if_missing = IfMissing::Report);

    [[noreturn]] void fail(const std::string& message) const;
    [[noreturn]] void fail() const { fail(cannot_read); }

    // Changes the message for a read that fails.
    void fail_with(const char* message) { cannot_read = message; }

    std::uint8_t byte() {
        const int value = FileStream_Read_Byte(*stream);
        if (value == end_of_file) fail();
        return static_cast<std::uint8_t>(value);
    }
    std::uint32_t little_endian(int size);
    std::uint32_t big_endian(int size);
    void read(std::span<std::uint8_t> bytes);
    void seek(std::int64_t position);
    void skip(std::int64_t count) { seek(FileStream_Position(*stream) + count); }

    // Fails unless the size is reasonable, also for a file of this length in a format that packs at best so many pixels
    // into a byte. That keeps a few lying bytes from claiming gigabytes.
    void check_size(std::int64_t width, std::int64_t height, std::int64_t pixels_per_byte) const;

    InputFileStream& file() { return *stream; }

private:
    InputStreamPtr stream;
    std::string path;
    std::int64_t length = 0;
    const char* cannot_read;
};

// Evenly spaced greys from black at index 0 to white at `last_index`.
Array<PaletteEntry> Grey_Palette(int last_index);

// Samples of 1 to 8 bits, packed from the most significant bit on, become a byte each.
void Unpack_Samples(std::span<const std::uint8_t> packed, int bits, std::span<std::uint8_t> samples);

inline std::span<std::uint8_t> Index_Row(Image& image, int y) {
    return std::span(image.indices).subspan(image.position(0, y), image.width);
}

inline std::span<Pixel8> Colour_Row(Image& image, int y) {
    return std::span(image.colour8).subspan(image.position(0, y), image.width);
}

constexpr Pixel8 Make_Pixel(int red, int green, int blue, int alpha = 255) {
    return {static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green), static_cast<std::uint8_t>(blue),
            static_cast<std::uint8_t>(255 - alpha)};
}

}  // namespace corvel
