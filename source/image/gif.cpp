// Reads the first picture of a GIF file. Transparency and all other extensions are ignored.
#include <algorithm>
#include <array>
#include <optional>

#include "base/cooperate.h"
#include "base/messages.h"
#include "image/picture_source.h"
#include "image/readers.h"

namespace corvel {
namespace {

constexpr int max_code_width = 12;
constexpr int table_size = 1 << max_code_width;

// In the flag bytes of the screen and image descriptors.
constexpr int has_colour_table = 0x80;
constexpr int interlaced = 0x40;

// The codes of the raster, which run on from one sub-block into the next, least significant bit first.
class CodeReader {
public:
    explicit CodeReader(PictureSource& source) : source(source) {}

    // Nothing after the last sub-block.
    std::optional<int> next(int width) {
        // At most 11 bits wait when a byte is added, so no more than 19 are held. A block length
        // of 0 ends the raster, after which this must not be called again.
        for (; waiting_bits < width; waiting_bits += 8, --left_in_block) {
            if (left_in_block == 0) left_in_block = source.byte();
            if (left_in_block == 0) return std::nullopt;
            waiting |= source.byte() << waiting_bits;
        }
        // The code is in the lowest bits, the next one above it. With three-bit codes the byte
        // 0x8C gives 4, then 1, and its top two bits wait for the next byte.
        const int code = waiting & ((1 << width) - 1);
        waiting >>= width;
        waiting_bits -= width;
        return code;
    }

private:
    PictureSource& source;
    int left_in_block = 0;
    int waiting = 0;
    int waiting_bits = 0;
};

class RasterWriter {
public:
    RasterWriter(const PictureSource& source, Image& image) : source(source), image(image) {}

    void put(int index) {
        if (y < image.height) {
            if (index >= std::ssize(image.palette)) source.fail("Error - GIF image map color out of range.");
            image.indices[image.position(x, y)] = static_cast<std::uint8_t>(index);
        } else if (x == 0) {
            // x runs on through surplus pixels while y stays at the height, so the warning comes
            // once per row's width of them, not for every pixel.
            Report_Warning(0, "Extra data at end of GIF image.");
        }
        if (++x < image.width) return;
        x = 0;
        y = std::min(y + 1, image.height);
        Engine_Cooperate(1);
    }

private:
    const PictureSource& source;
    Image& image;
    int x = 0;
    int y = 0;
};

// LZW: every code beyond the roots stands for an earlier code's string followed by one more index.
void Decode_GIF_Raster(PictureSource& source, Image& image) {
    const int root_width = source.byte();
    if (root_width < 2 || root_width > 9) source.fail();
    const int clear_code = 1 << root_width;
    const int end_code = clear_code + 1;

    struct Entry {
        int prefix;
        int suffix;
    };
    Array<Entry> table(table_size);
    Array<int> reversed;
    CodeReader codes(source);
    RasterWriter raster(source, image);

    // Two codes above the roots are reserved, so codes start one bit wider than a root: with 8-bit
    // roots 256 clears, 257 ends, 258 is the first free code and the width is 9.
    int width = root_width + 1;
    int free_code = end_code + 1;
    // As if a clear code had just been read, so the raster need not start with one.
    int previous = clear_code;
    int first_index = 0;  // of the previous code's string
    // The step also runs after `continue`, which is how a clear code becomes `previous`. If the
    // codes end early, the pixels not reached keep the 0 from Allocate_Image.
    for (std::optional<int> code; (code = codes.next(width)) && *code != end_code; previous = *code) {
        if (*code == clear_code) {
            width = root_width + 1;
            free_code = end_code + 1;
            continue;
        }
        if (previous == clear_code) {
            // Right after a clear only the roots are defined; a higher code is taken as index 0.
            if (*code >= free_code) code = 0;
            raster.put(first_index = *code);
            continue;
        }
        if (*code > free_code) source.fail();

        // A code may be used in the very step that defines it.
        reversed.assign(*code == free_code ? 1 : 0, first_index);
        // The code being defined stands for the previous string plus that string's first index.
        // With 2-bit roots, the codes 4, 1, 6 put 1 and then, for 6, the index 1 twice; entry 6
        // becomes {1, 1}.
        int link = *code == free_code ? previous : *code;
        // An entry's prefix is a lower code than its own, so the walk ends at a root. It meets the
        // suffixes last to first, hence the reversed output.
        for (; link > end_code; link = table[link].prefix) reversed.push_back(table[link].suffix);
        raster.put(first_index = link);
        std::for_each(reversed.rbegin(), reversed.rend(), [&](int index) { raster.put(index); });

        // A full table stays in use unchanged until the next clear code.
        if (free_code < table_size) table[free_code++] = {previous, first_index};
        // Widens once the next free code no longer fits: at 512, from 9 to 10 bits.
        if (free_code == 1 << width && width < max_code_width) ++width;
    }
}

Array<PaletteEntry> read_colour_table(PictureSource& source, int flags) {
    // The low three bits n give 2 << n entries, from 2 to 256.
    Array<PaletteEntry> palette(2U << (flags & 7));
    for (PaletteEntry& entry : palette) entry = {source.byte(), source.byte(), source.byte()};
    return palette;
}

// Returns the flags of the screen descriptor.
int read_header(PictureSource& source) {
    std::array<std::uint8_t, 13> header{};
    source.read(header);
    if (header[0] != 'G' || header[1] != 'I' || header[2] != 'F') source.fail("File is not in GIF format.");
    if (header[3] != '8' || (header[4] != '7' && header[4] != '9') || header[5] < 'A' || header[5] > 'z') {
        source.fail(String_Printf("Unsupported GIF version %c%c%c.", header[3], header[4], header[5]));
    }
    return header[10];
}

void skip_to_image(PictureSource& source) {
    // A ',' starts a picture and a '!' an extension: a label byte, then sub-blocks up to an empty
    // one. Anything else fails, as does the ';' that closes a file without pictures.
    for (int introducer = source.byte(); introducer != ','; introducer = source.byte()) {
        if (introducer != '!') source.fail();
        source.skip(1);
        while (const int length = source.byte()) source.skip(length);
    }
}

}  // namespace

void Load_GIF_Image(Image& image, const std::string& name) {
    PictureSource source(name, FileKind::GIF, "Error opening GIF image.", "Error reading data from GIF image.");
    const int screen_flags = read_header(source);
    if ((screen_flags & has_colour_table) == 0) source.fail("Error in GIF color map.");
    image.palette = read_colour_table(source, screen_flags);

    skip_to_image(source);
    source.skip(4);  // its place on the screen
    const auto width = static_cast<int>(source.little_endian(2));
    const auto height = static_cast<int>(source.little_endian(2));
    const int flags = source.byte();
    if ((flags & interlaced) != 0) source.fail("Interlacing in GIF image unsupported.");
    if ((flags & has_colour_table) != 0) image.palette = read_colour_table(source, flags);

    source.check_size(width, height, table_size);
    // An IMG_POT picture is split into two halves, so it needs at least two columns.
    if (image.file_type == IMG_POT && width < 2) source.fail();
    Allocate_Image(image, width, height, ImageStorage::Indexed);
    Decode_GIF_Raster(source, image);
}

}  // namespace corvel
