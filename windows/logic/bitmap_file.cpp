/*
 * Turns the bytes of a BMP file into a packed bitmap, and tests whether a file's start allows a
 * render to continue in it. Both begin with read_headers(), which decodes the fields but checks
 * only the length and the BM mark. PackBitmapFile() then checks format and width, cuts out the
 * colours or masks and the pixels through part_of(), and joins them behind a fresh header. The
 * colour count and image size are replaced by computed values first, so that this header agrees
 * with the data after it.
 */
#include "logic/bitmap_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace corvel::gui {
namespace {

constexpr std::size_t file_header_size = 14;
constexpr std::size_t info_header_size = 40;
constexpr std::size_t bytes_per_colour = 4;
// Three masks of 32 bits each, for red, green and blue.
constexpr std::size_t channel_masks_size = 12;

// The order gives the values 0 to 3 that the BMP format uses. The fixed underlying type lets a
// file's number be cast even if it is none of these; has_known_format() refuses it later.
enum class Compression : std::uint32_t { None, RunLength8, RunLength4, ChannelMasks };

struct Headers {
    std::uint32_t pixel_offset;
    std::uint32_t info_size;
    std::int32_t width;
    std::int32_t height;  // negative when the rows run from the top down
    std::uint32_t planes;
    std::uint32_t bits;
    Compression compression;
    std::uint32_t image_size;
    std::uint32_t colours_used;
};

std::optional<Headers> read_headers(std::string_view file) {
    if (file.size() < bitmap_headers_size || !file.starts_with("BM")) return std::nullopt;
    // Numbers in the file have their lowest byte first, so the bytes are read from the last to the
    // first: 36 00 00 00 in hexadecimal becomes 54. The cast to unsigned char keeps bytes from 128
    // up from being sign-extended.
    const auto number = [&](std::size_t offset, std::size_t size) {
        std::uint32_t value = 0;
        while (size-- > 0) value = value << 8 | static_cast<unsigned char>(file[offset + size]);
        return value;
    };
    return Headers{.pixel_offset = number(10, 4),
                   .info_size = number(14, 4),
                   .width = static_cast<std::int32_t>(number(18, 4)),
                   .height = static_cast<std::int32_t>(number(22, 4)),
                   .planes = number(26, 2),
                   .bits = number(28, 2),
                   .compression = static_cast<Compression>(number(30, 4)),
                   .image_size = number(34, 4),
                   .colours_used = number(46, 4)};
}

void append_number(std::string& bytes, std::uint32_t value, std::size_t size = 4) {
    for (; size > 0; --size, value >>= 8) bytes += static_cast<char>(value & 0xFF);
}

// Writes a plain 40-byte header with one plane whatever the file had, so the extra fields of
// longer headers are dropped.
std::string info_header(const Headers& headers) {
    std::string bytes;
    append_number(bytes, info_header_size);
    append_number(bytes, headers.width);
    append_number(bytes, headers.height);
    append_number(bytes, 1, 2);
    append_number(bytes, headers.bits, 2);
    append_number(bytes, static_cast<std::uint32_t>(headers.compression));
    append_number(bytes, headers.image_size);
    append_number(bytes, 0);  // pixels per metre, across
    append_number(bytes, 0);  // and down
    append_number(bytes, headers.colours_used);
    append_number(bytes, headers.colours_used);
    return bytes;
}

bool has_known_format(const Headers& headers) {
    const std::uint32_t bits = headers.bits;
    switch (headers.compression) {
        case Compression::None: return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
        case Compression::RunLength8: return bits == 8;
        case Compression::RunLength4: return bits == 4;
        case Compression::ChannelMasks: return bits == 16 || bits == 32;
    }
    return false;
}

// Zero in the file means a full table. A 4-bit bitmap therefore has 16 colours if it says 0 or
// 1000, and 10 if it says 10. Above 8 bits no table is used.
std::uint32_t colour_count(const Headers& headers) {
    if (headers.bits > 8) return 0;
    const std::uint32_t most = 1U << headers.bits;
    return headers.colours_used == 0 ? most : std::min(headers.colours_used, most);
}

std::uint64_t pixel_bytes(const Headers& headers) {
    // The length of run-length data cannot be worked out from width and height, so the header's
    // figure is taken and part_of() checks it against the file.
    if (headers.compression == Compression::RunLength8 || headers.compression == Compression::RunLength4) {
        return headers.image_size;
    }
    // Rows are padded to whole 32-bit units: 5 pixels of 24 bits are 120 bits, and (120 + 31) / 32
    // * 4 gives 16 bytes. The width must be at least 1, which the caller has checked.
    const std::uint64_t stride = (static_cast<std::uint64_t>(headers.width) * headers.bits + 31) / 32 * 4;
    // Widened before abs() because the lowest 32-bit height has no positive counterpart. Even the
    // largest product stays below 2 to the power of 64.
    return stride * static_cast<std::uint64_t>(std::abs(std::int64_t{headers.height}));
}

std::optional<std::string_view> part_of(std::string_view file, std::uint64_t offset, std::uint64_t size) {
    // Subtracts instead of adding offset and size, whose sum could overflow. The first test
    // ensures that the subtraction cannot wrap. In a file of 100 bytes, offset 90 with size 20
    // fails because only 10 bytes are left.
    if (offset > file.size() || size > file.size() - offset) return std::nullopt;
    return file.substr(offset, size);
}

}  // namespace

std::optional<std::string> PackBitmapFile(std::string_view file) {
    std::optional<Headers> headers = read_headers(file);
    if (!headers || headers->info_size < info_header_size || headers->width < 1 || !has_known_format(*headers)) {
        return std::nullopt;
    }
    headers->colours_used = colour_count(*headers);

    // Channel masks follow the first 40 bytes of the header, however long it is; colours follow all of it.
    const bool masks = headers->compression == Compression::ChannelMasks;
    const std::uint64_t table_offset = file_header_size + (masks ? info_header_size : headers->info_size);
    const auto table =
        part_of(file, table_offset, masks ? channel_masks_size : headers->colours_used * bytes_per_colour);
    if (!table) return std::nullopt;

    // An offset of 0 is taken to mean that the pixels follow the table directly.
    const std::uint64_t pixel_offset =
        headers->pixel_offset != 0 ? headers->pixel_offset : table_offset + table->size();
    const auto pixels = part_of(file, pixel_offset, pixel_bytes(*headers));
    // No pixels at all, from a height of 0 or run-length data of size 0, counts as failure too.
    if (!pixels || pixels->empty()) return std::nullopt;
    headers->image_size = static_cast<std::uint32_t>(pixels->size());
    return info_header(*headers).append(*table).append(*pixels);
}

bool CheckContinueBitmap(std::string_view file_start, Size size) {
    const std::optional<Headers> headers = read_headers(file_start);
    // A single -1 frees both dimensions, not only its own.
    const bool any_size = size.width == -1 || size.height == -1;
    return headers && headers->info_size == info_header_size &&
           (any_size || Size{headers->width, headers->height} == size) && headers->planes == 1 && headers->bits == 24 &&
           headers->compression == Compression::None;
}

}  // namespace corvel::gui
