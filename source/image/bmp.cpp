// The BMP format. An output file has its full size from the start, with a marker in every row not yet rendered; rows
// are written in place, and a continued render resumes at the first marker.
#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include "base/messages.h"
#include "image/picture_output.h"
#include "image/picture_source.h"
#include "image/readers.h"

namespace corvel {
namespace {

// The low byte of a little-endian word comes first in the file, so 'B' fills the low half and 'M'
// the high half.
constexpr std::uint16_t magic = 'B' | 'M' << 8;
constexpr std::uint32_t file_header_size = 14;
constexpr std::uint32_t os2_header_size = 12;
constexpr std::uint32_t windows_header_size = 40;
constexpr std::uint32_t output_data_offset = file_header_size + windows_header_size;
constexpr int true_colour_bits = 24;
constexpr std::array<std::uint8_t, 3> unrendered_marker{0x15, 0x05, 0x75};

enum Compression : int { uncompressed, rle8, rle4 };
// The second byte after a count of 0. Values from 3 up are no escapes but the length of a literal
// run.
enum Escape : int { end_of_row, end_of_bitmap, move_by };

struct Header {
    std::uint32_t data_offset = 0;
    std::uint32_t size = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;  // negative when the top row comes first
    int planes = 0;
    int bits = 0;
    int compression = uncompressed;
    std::uint32_t colours_used = 0;
};

// What follows the magic number. A short file leaves the stream failed.
Header read_header(InputFileStream& file) {
    const auto word = [&] { return FileStream_Read_Word16(file); };
    const auto long_word = [&] { return FileStream_Read_Word32(file); };
    const auto skip_long_words = [&](int count) {
        while (count-- > 0) long_word();
    };

    Header header;
    skip_long_words(2);
    header.data_offset = long_word();
    header.size = long_word();
    const bool is_os2 = header.size == os2_header_size;
    // The short header has unsigned 16-bit sides, the other signed 32-bit ones. The cast must come
    // before the widening to 64 bits: a stored height of -480 would otherwise turn into
    // 4294966816.
    header.width = is_os2 ? word() : static_cast<std::int32_t>(long_word());
    header.height = is_os2 ? word() : static_cast<std::int32_t>(long_word());
    header.planes = word();
    header.bits = word();
    // The short header ends here, and the defaults stand: no compression, and a colour count of 0,
    // which read_palette takes as a full palette.
    if (is_os2) return header;
    header.compression = static_cast<std::int32_t>(long_word());
    skip_long_words(3);
    header.colours_used = long_word();
    skip_long_words(1);
    return header;
}

// Rows are padded to a multiple of four bytes: 5 pixels of 24 bits are 120 bits, and (120 + 31) /
// 32 * 4 gives 16 bytes, the last of them padding.
std::int64_t row_size(std::int64_t width, int bits = true_colour_bits) {
    return (width * bits + 31) / 32 * 4;
}

// Output files hold the bottom row first.
std::int64_t row_position(int width, int height, int y) {
    // With 5 x 3 pixels a row has 16 bytes, so y = 2 lies at 54 and y = 0 at 54 + 2 * 16 = 86.
    return output_data_offset + (height - 1 - y) * row_size(width);
}

Array<std::uint8_t> unrendered_row(int width) {
    Array<std::uint8_t> bytes(row_size(width));
    std::ranges::copy(unrendered_marker, bytes.begin());
    return bytes;
}

class BmpImageFile final : public ImageFile {
public:
    BmpImageFile(const ImageFileRequest& request, OutputStreamPtr stream)
        : ImageFile(request), output(std::move(stream), "Error writing to BMP image.\nImage file: " + name) {
        // In Append mode the header and the finished rows are already in the file and must stay as
        // they are.
        if (request.mode != ImageFileMode::Write) return;
        write_header();
        const Array<std::uint8_t> marked = unrendered_row(width);
        for (int y = 0; y < height; ++y) {
            output.put(marked);
            output.end_row();
        }
        output.flush();
    }

    void Write_Line(std::span<const Colour> row) override {
        if (line >= height || !output.seek(row_position(width, height, line)))
            Report_Error("Error seeking in BMP image.");
        for (const Colour& colour : row) {
            // Samples go out blue first. This loop puts only 3 * width bytes; the padding was laid
            // down with the marked rows.
            for (const float value : {colour.blue, colour.green, colour.red}) output.put(To_Sample(value, 255));
        }
        output.end_row();
        ++line;
    }

    void Finish() override { output.close(); }

private:
    void write_header() {
        const auto put_long_words = [&](std::initializer_list<std::int64_t> values) {
            for (const std::int64_t value : values) output.put_little_endian(static_cast<std::uint32_t>(value), 4);
        };
        const std::int64_t data_size = row_size(width) * height;
        output.put_little_endian(magic, 2);
        put_long_words({output_data_offset + data_size, 0, output_data_offset, windows_header_size, width, height});
        output.put_little_endian(1, 2);
        output.put_little_endian(true_colour_bits, 2);
        put_long_words({uncompressed, data_size, 0, 0, 0, 0});
    }

    PictureOutput output;
};

// Hands back finished rows from the top down until one still carries the marker. Positions come
// from row_position alone, so read_back must first have checked that the file has the layout that
// write_header gives it.
class BmpReadBack final : public ImageFile {
public:
    // `bytes` leaves out the padding, so it is never longer than `marked`, as the comparison in
    // Read_Line needs.
    BmpReadBack(const ImageFileRequest& request, InputStreamPtr stream)
        : ImageFile(request), input(std::move(stream)), marked(unrendered_row(width)), bytes(std::size_t{3} * width) {}

    RowResult Read_Line(std::span<Colour> row) override {
        FileStream_Seek(*input, row_position(width, height, line));
        if (!FileStream_Read(*input, bytes.data(), bytes.size())) return RowResult::Damaged;
        // `line` stays at the first unrendered row.
        if (std::equal(bytes.begin(), bytes.end(), marked.begin())) return RowResult::NoMoreRows;
        for (int x = 0; x < width; ++x) row[x] = From_Bytes(bytes[3 * x + 2], bytes[3 * x + 1], bytes[3 * x]);
        ++line;
        return RowResult::Read;
    }

private:
    InputStreamPtr input;
    Array<std::uint8_t> marked;
    Array<std::uint8_t> bytes;
};

// Returns null when there is no stream to read; a file that opens but does not fit the request is
// an error.
std::unique_ptr<ImageFile> read_back(const ImageFileRequest& request) {
    InputStreamPtr input = Open_For_Read_Back(request.name, FileKind::BMP);
    if (!input) return nullptr;
    if (FileStream_Read_Word16(*input) != magic) Report_Error("Error reading magic number of BMP image.");
    const Header header = read_header(*input);
    if (input->fail || header.size != windows_header_size || header.bits != true_colour_bits ||
        header.compression != uncompressed || header.planes != 1 || header.data_offset != output_data_offset) {
        Report_Error("Wrong BMP image format.");
    }
    // A file with the top row first fails here too, since its height is negative.
    if (header.width != request.width || header.height != request.height) {
        Report_Error("BMP file dimensions do not match render resolution.");
    }
    if (FileStream_Size(*input) < output_data_offset + row_size(header.width) * header.height) {
        Report_Error("Wrong BMP image format.");
    }
    return std::make_unique<BmpReadBack>(request, std::move(input));
}

bool is_supported(const Header& header) {
    if (header.planes != 1) return false;
    if (header.compression == rle8) return header.bits == 8;
    if (header.compression == rle4) return header.bits == 4;
    return header.compression == uncompressed &&
           (header.bits == 1 || header.bits == 4 || header.bits == 8 || header.bits == true_colour_bits);
}

Array<PaletteEntry> read_palette(PictureSource& source, const Header& header) {
    // A count of 0 stands for all the colours the depth allows, 16 at 4 bits. Entries beyond
    // max_palette_size stay unread, and the caller then seeks to the pixel data.
    const std::size_t count = header.colours_used != 0 ? header.colours_used : 1U << header.bits;
    Array<PaletteEntry> palette(std::min(count, max_palette_size));
    for (PaletteEntry& entry : palette) {
        entry.blue = source.byte();
        entry.green = source.byte();
        entry.red = source.byte();
        if (header.size != os2_header_size) source.byte();
    }
    return palette;
}

// Turns the order in the file into rows from the top: at height 480 file row 0 is row 479, at
// height -480 it is row 0.
int picture_row(const Header& header, std::int64_t file_row) {
    return static_cast<int>(header.height < 0 ? file_row : header.height - 1 - file_row);
}

void read_plain_rows(PictureSource& source, const Header& header, Image& image) {
    Array<std::uint8_t> bytes(row_size(image.width, header.bits));
    for (int file_row = 0; file_row < image.height; ++file_row) {
        source.read(bytes);
        const int y = picture_row(header, file_row);
        if (header.bits != true_colour_bits) {
            Unpack_Samples(bytes, header.bits, Index_Row(image, y));
            continue;
        }
        const std::span<Pixel8> row = Colour_Row(image, y);
        for (int x = 0; x < image.width; ++x) row[x] = Make_Pixel(bytes[3 * x + 2], bytes[3 * x + 1], bytes[3 * x]);
    }
}

// Runs may leave pixels out, which keep index 0, or go beyond the picture, which is ignored.
void read_coded_rows(PictureSource& source, const Header& header, Image& image) {
    std::int64_t x = 0;
    std::int64_t file_row = 0;
    // The longest literal run, 255 pixels of 8 bits, takes (2040 + 15) / 16 * 2 = 256 bytes with
    // its padding, which just fits.
    std::array<std::uint8_t, 256> packed{};
    std::array<std::uint8_t, 256> run{};
    const auto store_run = [&](int count) {
        Unpack_Samples(packed, header.bits, std::span(run).first(count));
        // Both tests must come before the row is looked up, since runs and moves can take the
        // position past either edge. A run of 20 at x = 90 in a row of 100 stores 10 pixels and
        // still moves x to 110.
        if (file_row < image.height && x < image.width) {
            const auto row = Index_Row(image, picture_row(header, file_row)).subspan(x);
            std::copy_n(run.begin(), std::min<std::size_t>(count, row.size()), row.begin());
        }
        x += count;
    };

    while (true) {
        const int count = source.byte();
        const std::uint8_t value = source.byte();
        if (count > 0) {
            // At 4 bits the byte holds two pixels, so repeating it makes them alternate through
            // the run.
            std::fill_n(packed.begin(), count, value);
            store_run(count);
        } else if (value == end_of_bitmap) {
            return;
        } else if (value == end_of_row) {
            x = 0;
            ++file_row;
        } else if (value == move_by) {
            // Both distances are relative, and x is kept, unlike at the end of a row. Rows count
            // in file order, so upwards when the bottom row comes first.
            x += source.byte();
            file_row += source.byte();
        } else {
            // So many pixels as they are, padded to a whole 16-bit word.
            source.read(std::span(packed).first((value * header.bits + 15) / 16 * 2));
            store_run(value);
        }
    }
}

}  // namespace

std::unique_ptr<ImageFile> Open_BMP_File(const ImageFileRequest& request) {
    if (request.mode == ImageFileMode::ReadBack) return read_back(request);
    if (request.name == standard_output_name) Report_Error("BMP files cannot be written to stdout (cannot seek).");
    // Keeps the file size in the header within 32 bits, and divides so that nothing can overflow:
    // at width 40000 a row takes 120000 bytes, and at most 35791 rows fit.
    if (row_size(request.width) > (std::numeric_limits<std::uint32_t>::max() - output_data_offset) / request.height) {
        Report_Error("The image is too large for a BMP file.");
    }
    OutputStreamPtr stream = New_Output_Stream(request.name, FileKind::BMP, request.mode == ImageFileMode::Append);
    return stream ? std::make_unique<BmpImageFile>(request, std::move(stream)) : nullptr;
}

void Load_BMP_Image(Image& image, const std::string& name) {
    // A run takes two bytes for up to 255 pixels, just under 128 per byte. Uncompressed data
    // reaches 8, at one bit per pixel.
    constexpr int best_coded_pixels_per_byte = 128;
    PictureSource source(name, FileKind::BMP, "Error opening BMP image.", "Error reading data from BMP image.",
                         IfMissing::Silent);
    if (FileStream_Read_Word16(source.file()) != magic) source.fail("Error reading magic number of BMP image.");
    const Header header = read_header(source.file());
    if (source.file().fail) source.fail();
    if (!is_supported(header)) {
        source.fail(String_Printf("Invalid BMP image (depth=%d planes=%d compression=%d).", header.bits, header.planes,
                                  header.compression));
    }
    const std::int64_t height = std::abs(header.height);
    source.check_size(header.width, height, header.compression == uncompressed ? 8 : best_coded_pixels_per_byte);

    const bool is_indexed = header.bits != true_colour_bits;
    // The palette follows the header at its stated size, which may exceed the 40 bytes that
    // read_header takes in: a size of 108 puts it at 122.
    source.seek(std::int64_t{file_header_size} + header.size);
    if (is_indexed) image.palette = read_palette(source, header);
    Allocate_Image(image, static_cast<int>(header.width), static_cast<int>(height),
                   is_indexed ? ImageStorage::Indexed : ImageStorage::Colour8);
    source.seek(header.data_offset);
    if (header.compression == uncompressed) {
        read_plain_rows(source, header, image);
    } else {
        read_coded_rows(source, header, image);
    }
}

}  // namespace corvel
