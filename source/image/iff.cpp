// Reads IFF ILBM pictures: up to eight bit-planes with a palette, 24 of true colour, or six of hold-and-modify.
#include <algorithm>

#include "image/picture_source.h"
#include "image/readers.h"

namespace corvel {
namespace {

// Puts the first character highest, as big_endian(4) reads it, and works at compile time so that
// ids can be case labels.
constexpr std::uint32_t chunk_id(const char (&text)[5]) {
    return static_cast<std::uint32_t>(text[0] << 24 | text[1] << 16 | text[2] << 8 | text[3]);
}

constexpr int true_colour_planes = 24;
constexpr int mask_plane_masking = 1;
constexpr std::uint32_t hold_and_modify_mode = 0x800;

struct Properties {
    int width = 0;
    int height = 0;
    int planes = 0;
    bool has_mask_plane = false;
    bool is_packed = false;
    bool is_hold_and_modify = false;
    Array<PaletteEntry> palette;
};

void read_bitmap_header(PictureSource& source, Properties& picture) {
    picture.width = static_cast<int>(source.big_endian(2));
    picture.height = static_cast<int>(source.big_endian(2));
    source.skip(4);  // its place on the page
    picture.planes = source.byte();
    // Only this kind of masking stores an extra plane in the BODY.
    picture.has_mask_plane = source.byte() == mask_plane_masking;
    picture.is_packed = source.byte() != 0;
}

// Reads the chunks up to the start of the BODY's data.
Properties read_properties(PictureSource& source) {
    Properties picture;
    while (true) {
        const std::uint32_t id = source.big_endian(4);
        const std::uint32_t length = source.big_endian(4);
        // Taken right after the length, so a case may read its chunk only in part. Chunks are
        // padded to even sizes: a length of 5 moves on by 6.
        const std::int64_t next_chunk = FileStream_Position(source.file()) + length + length % 2;
        switch (id) {
            // The stream is left at the pixel data, so chunks after the BODY have no effect.
            case chunk_id("BODY"): return picture;
            case chunk_id("FORM"):
                if (source.big_endian(4) != chunk_id("ILBM")) source.fail();
                // A FORM contains the other chunks. Going on to `next_chunk` would skip the whole
                // picture, so reading continues inside it.
                continue;
            case chunk_id("BMHD"): read_bitmap_header(source, picture); break;
            case chunk_id("CAMG"):
                picture.is_hold_and_modify = (source.big_endian(4) & hold_and_modify_mode) != 0;
                break;
            case chunk_id("CMAP"):
                picture.palette.resize(std::min<std::size_t>(length / 3, max_palette_size));
                for (PaletteEntry& entry : picture.palette) entry = {source.byte(), source.byte(), source.byte()};
                break;
            default: break;
        }
        source.seek(next_chunk);
    }
}

// ByteRun1. What a packet holds beyond the end of the row is dropped.
void read_packed(PictureSource& source, std::span<std::uint8_t> bytes) {
    constexpr int no_operation = 128;
    while (!bytes.empty()) {
        const int control = source.byte();
        if (control == no_operation) continue;
        // Below 128, control + 1 bytes follow as they are; above, one byte is repeated 257 -
        // control times. So 2 copies three bytes, and 254 repeats one byte three times.
        const std::size_t count = control < no_operation ? control + 1 : 257 - control;
        const std::span<std::uint8_t> filled = bytes.first(std::min(count, bytes.size()));
        if (control < no_operation) {
            source.read(filled);
            // With 4 bytes left in the row and a count of 10, 4 are read and 6 skipped. Otherwise
            // the next control byte would be taken from the middle of the data.
            source.skip(static_cast<std::int64_t>(count - filled.size()));
        } else {
            std::ranges::fill(filled, source.byte());
        }
        bytes = bytes.subspan(filled.size());
    }
}

// A row is stored one plane after another, the least significant first.
void read_row(PictureSource& source, const Properties& picture, std::span<std::uint8_t> plane_bytes,
              std::span<int> values) {
    std::ranges::fill(values, 0);
    // The mask plane comes last and is read only to move the stream past it; the loop ends before
    // merging it.
    for (int plane = 0; plane < picture.planes + (picture.has_mask_plane ? 1 : 0); ++plane) {
        if (picture.is_packed) {
            read_packed(source, plane_bytes);
        } else {
            source.read(plane_bytes);
        }
        if (plane == picture.planes) break;
        // The leftmost pixel is in the highest bit: x = 10 is in byte 1, shifted down by 5.
        for (std::size_t x = 0; x < values.size(); ++x) values[x] |= (plane_bytes[x / 8] >> (7 - x % 8) & 1) << plane;
    }
}

// The top two of six bits say whether the other four pick a colour or replace one channel of the previous pixel.
Pixel8 hold_and_modify(Pixel8 held, int value, const Array<PaletteEntry>& palette) {
    // Spreads 0 to 15 over 0 to 255: 9 becomes 153.
    const int level = (value & 15) * 17;
    switch (value >> 4) {
        case 1: return Make_Pixel(held.red, held.green, level);
        case 2: return Make_Pixel(level, held.green, held.blue);
        case 3: return Make_Pixel(held.red, level, held.blue);
        default:
            // An index the palette lacks gives black here, while a plain indexed picture fails on
            // one.
            if (value >= std::ssize(palette)) return {};
            return Make_Pixel(palette[value].red, palette[value].green, palette[value].blue);
    }
}

bool has_usable_planes(const Properties& picture) {
    if (picture.is_hold_and_modify) return picture.planes >= 1 && picture.planes <= 6;
    return (picture.planes >= 1 && picture.planes <= 8) || picture.planes == true_colour_planes;
}

}  // namespace

void Load_IFF_Image(Image& image, const std::string& name) {
    // A two-byte packet can repeat 128 bytes of one plane, 1024 pixels, hence 512 per byte. A
    // pixel needs all its planes, so with eight of them 64 remain.
    constexpr int best_pixels_per_byte = 8 * 64;
    PictureSource source(name, FileKind::IFF, "Cannot open IFF image.", "Cannot read IFF image.");
    const Properties picture = read_properties(source);
    // Must come before the division below, which would meet 0 planes in a file without a BMHD
    // chunk.
    if (!has_usable_planes(picture)) source.fail();
    source.check_size(picture.width, picture.height, best_pixels_per_byte / picture.planes);

    const bool is_indexed = picture.planes != true_colour_planes && !picture.is_hold_and_modify;
    Allocate_Image(image, picture.width, picture.height, is_indexed ? ImageStorage::Indexed : ImageStorage::Colour8);
    // Without a CMAP the values are shades of grey; four planes pass 15, their highest value.
    if (is_indexed) image.palette = picture.palette.empty() ? Grey_Palette((1 << picture.planes) - 1) : picture.palette;

    // Plane rows are padded to 16 bits: 20 pixels take (20 + 15) / 16 * 2 = 4 bytes.
    Array<std::uint8_t> plane_bytes((picture.width + 15) / 16 * 2);
    Array<int> values(picture.width);
    // Starts from colour 0 of the palette, or from black without one.
    Pixel8 held = hold_and_modify({}, 0, picture.palette);  // carried over the ends of rows
    for (int y = 0; y < picture.height; ++y) {
        read_row(source, picture, plane_bytes, values);
        std::size_t at = image.position(0, y);
        for (const int value : values) {
            if (is_indexed) {
                if (value >= std::ssize(image.palette)) source.fail("IFF color out of range in image.");
                image.indices[at++] = static_cast<std::uint8_t>(value);
            } else if (picture.is_hold_and_modify) {
                image.colour8[at++] = held = hold_and_modify(held, value, picture.palette);
            } else {
                image.colour8[at++] = Make_Pixel(value >> 16, value >> 8 & 255, value & 255);
            }
        }
    }
}

}  // namespace corvel
