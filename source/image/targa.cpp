// The Targa format, plain and run-length coded.
#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "base/messages.h"
#include "image/picture_output.h"
#include "image/picture_source.h"
#include "image/readers.h"
#include "options/render_options.h"

namespace corvel {
namespace {

// The image type is one of the first three, plus the last if the pixels come in packets.
constexpr int colour_mapped_type = 1;
constexpr int true_colour_type = 2;
constexpr int grey_type = 3;
constexpr int run_length_coded = 8;

constexpr int top_row_first = 0x20;  // in the descriptor, above the number of alpha bits
constexpr int run_packet = 0x80;     // in a packet's first byte, above its number of pixels less one
constexpr int max_packet_pixels = 128;
constexpr int max_side = 65535;

using PixelBytes = std::array<std::uint8_t, 4>;

struct Header {
    int id_length, type, map_length, map_bits, x_origin, y_origin, width, height, pixel_bits, descriptor;
};

std::optional<Header> read_header(InputFileStream& file) {
    std::array<std::uint8_t, 18> bytes{};
    if (!FileStream_Read(file, bytes.data(), bytes.size())) return std::nullopt;
    // Words are little-endian: the bytes 0x80 and 0x02 make 0x280, or 640.
    const auto word = [&](int at) { return bytes[at] | bytes[at + 1] << 8; };
    return Header{bytes[0], bytes[2], word(5), bytes[7], word(8), word(10), word(12), word(14), bytes[16], bytes[17]};
}

// The count is stored less one: 0x83 is a run of 4 pixels, and 0x7F stands for 128 separate ones.
int packet_pixels(int first_byte) {
    return (first_byte & ~run_packet) + 1;
}

// Compares the exact colours, not the bytes they will become, so two that round to the same bytes
// still count as different.
bool look_alike(const Colour& a, const Colour& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.transmit == b.transmit;
}

class TargaImageFile final : public ImageFile {
public:
    TargaImageFile(const ImageFileRequest& request, OutputStreamPtr stream)
        : ImageFile(request),
          output(std::move(stream), String_Printf("Cannot write TGA output data to %s.", name.c_str())) {
        // An appended file already has its header, and new rows go on after the old ones.
        if (request.mode == ImageFileMode::Write) write_header();
    }

    void Write_Line(std::span<const Colour> row) override {
        // Each row is coded by itself, so no packet crosses a row's end; `TargaReadBack` relies on
        // that.
        if (is_coded) {
            while (!row.empty()) row = row.subspan(put_packet(row));
        } else {
            for (const Colour& colour : row) targa_put_pixel(colour);
        }
        output.end_row();
        ++line;
    }

    void Finish() override { output.close(); }

private:
    // Mirrors `read_header`, 18 bytes in all. The first row's number goes into the y origin, from
    // which `TargaReadBack` takes its starting line. The descriptor says that rows run from the
    // top, and counts 8 alpha bits if there is alpha.
    void write_header() {
        constexpr int colour_map_fields = 5;
        output.put_little_endian(0, 2);
        output.put(true_colour_type + (is_coded ? run_length_coded : 0));
        for (int i = 0; i < colour_map_fields; ++i) output.put(0);
        for (const int value : {options.window.first_column, line, width, height}) output.put_little_endian(value, 2);
        output.put(has_alpha ? 32 : 24);
        output.put(top_row_first + (has_alpha ? 8 : 0));
        output.flush();
    }

    // A grey of 0x1234 is shifted to 0x123400 and goes out as 0x00, 0x34, 0x12, in the places of
    // blue, green and red.
    void targa_put_pixel(const Colour& colour) {
        // Sixteen bits of grey travel as the green and the red byte.
        if (is_grey) return output.put_little_endian(To_Sample(Picture_Grey(colour), 65535) << 8, 3);
        for (const float value : {colour.blue, colour.green, colour.red}) output.put(To_Sample(value, 255));
        if (has_alpha) output.put(To_Sample(1.0 - colour.transmit, 255));
    }

    // Codes the first pixels of the rest of a row, and returns how many.
    std::size_t put_packet(std::span<const Colour> rest) {
        rest = rest.first(std::min<std::size_t>(rest.size(), max_packet_pixels));
        // A packet is either a run or a stretch of pixels up to the next equal pair. The colours A
        // B B B C take three calls: A alone, a run of three with first byte 0x82, then C alone. If
        // no pair is found, `first_pair` is the end and all of `rest` goes out as it is, a single
        // last pixel included.
        const auto first_pair = std::ranges::adjacent_find(rest, look_alike);
        if (first_pair != rest.begin()) {
            const std::span<const Colour> different(rest.begin(), first_pair);
            output.put(static_cast<unsigned>(different.size() - 1));
            for (const Colour& colour : different) targa_put_pixel(colour);
            return different.size();
        }
        unsigned count = 2;
        while (count < rest.size() && look_alike(rest[count], rest.front())) ++count;
        output.put(run_packet | (count - 1));
        targa_put_pixel(rest.front());
        return count;
    }

    PictureOutput output;
    // These are read from the options before the constructor's body runs, as `write_header` needs
    // them. For an appended file they must match the format of its header, which `read_back`
    // copies into the options.
    bool is_coded = options.output_file_type == 'c';
    bool is_grey = options.hf_gray_16;
    bool has_alpha = options.output_alpha && !is_grey;
};

class TargaReadBack final : public ImageFile {
public:
    TargaReadBack(const ImageFileRequest& request, InputStreamPtr stream, const Header& header)
        : ImageFile(request), input(std::move(stream)), header(header) {
        line = header.y_origin;
    }

    RowResult Read_Line(std::span<Colour> row) override {
        // The byte is looked at and put back to tell a file that ends between rows, which is a
        // normal stop, from one that ends inside a row, which is damaged.
        const int first_byte = FileStream_Read_Byte(*input);
        if (first_byte == end_of_file) return RowResult::NoMoreRows;
        FileStream_Ungetc(*input, first_byte);
        if (!(header.type == true_colour_type ? read_pixels(row) : read_packets(row))) return RowResult::Damaged;
        ++line;
        return RowResult::Read;
    }

private:
    bool read_pixels(std::span<Colour> pixels) {
        // With 24-bit pixels three bytes are overwritten and the 255 stays, so the colour is
        // opaque.
        PixelBytes bytes{0, 0, 0, 255};
        for (Colour& colour : pixels) {
            if (!FileStream_Read(*input, bytes.data(), header.pixel_bits / 8)) return false;
            colour = From_Bytes(bytes[2], bytes[1], bytes[0], bytes[3]);
        }
        return true;
    }

    bool read_packets(std::span<Colour> rest) {
        while (!rest.empty()) {
            const int packet = FileStream_Read_Byte(*input);
            // A packet longer than the rest of the row would write past it, and `TargaImageFile`
            // makes none.
            if (packet == end_of_file || packet_pixels(packet) > std::ssize(rest)) return false;
            const std::span<Colour> pixels = rest.first(packet_pixels(packet));
            const bool is_run = (packet & run_packet) != 0;
            if (!read_pixels(is_run ? pixels.first(1) : pixels)) return false;
            if (is_run) std::ranges::fill(pixels.subspan(1), pixels.front());
            rest = rest.subspan(pixels.size());
        }
        return true;
    }

    InputStreamPtr input;
    Header header;
};

std::unique_ptr<ImageFile> read_back(const ImageFileRequest& request) {
    InputStreamPtr input = Open_For_Read_Back(request.name, FileKind::Targa);
    const std::optional<Header> header = input ? read_header(*input) : std::nullopt;
    // Types 2 and 10 pass, the two that `TargaImageFile` writes.
    if (!header || (header->type & ~run_length_coded) != true_colour_type) return nullptr;
    if (header->pixel_bits != 24 && header->pixel_bits != 32) return nullptr;
    if (header->width != request.width || header->height != request.height) {
        Report_Error("Targa file dimensions do not match render resolution.");
    }
    // `TargaImageFile` takes its format from these options, so rows appended later match those in
    // the file. Nothing in the header marks 16-bit grey, so that option stands unless the file has
    // alpha.
    options.output_file_type = header->type == true_colour_type ? 't' : 'c';
    options.output_alpha = header->pixel_bits == 32;
    options.hf_gray_16 = options.hf_gray_16 && !options.output_alpha;
    options.window.first_column = header->x_origin;
    Announce_Resumption(request.name);
    return std::make_unique<TargaReadBack>(request, std::move(input), *header);
}

int size_in_bytes(const PictureSource& source, int bits) {
    // 15 bits fill two bytes, though 15 / 8 is 1.
    const int size = bits == 15 ? 2 : bits / 8;
    if (size < 1 || size > 4) source.fail("Bad pixelsize in TGA color.");
    return size;
}

// Reads a pixel or an entry of the colour map.
Pixel8 targa_decode_pixel(PictureSource& source, int bits, int size) {
    const std::uint32_t value = source.little_endian(size);
    const auto field = [value](int shift, int mask) { return static_cast<int>(value >> shift) & mask; };
    if (size == 1) return Make_Pixel(field(0, 255), field(0, 255), field(0, 255));
    // Five bits a colour, times 8: 0x7C00 has red 31 * 8 = 248 and no green or blue. The top bit
    // is alpha in a 16-bit value and ignored in a 15-bit one.
    if (size == 2)
        return Make_Pixel(field(10, 31) * 8, field(5, 31) * 8, field(0, 31) * 8, bits == 15 ? 255 : field(15, 1) * 255);
    return Make_Pixel(field(16, 255), field(8, 255), field(0, 255), size == 4 ? field(24, 255) : 255);
}

Array<PaletteEntry> read_colour_map(PictureSource& source, const Header& header) {
    if (header.pixel_bits / 8 != 1 || header.pixel_bits == 15) {
        source.fail(
            String_Printf("Unsupported color map bit depth (%d bpp) in TGA image.", (header.pixel_bits + 1) / 8 * 8));
    }
    source.fail_with("Cannot read color map from TGA image.");
    const int entry_size = size_in_bytes(source, header.map_bits);
    Array<PaletteEntry> palette;
    for (int i = 0; i < header.map_length; ++i) {
        const Pixel8 entry = targa_decode_pixel(source, header.map_bits, entry_size);
        // Entries past the 256th are still read, so that the stream stands at the pixels
        // afterwards, but an index of one byte cannot reach them.
        if (palette.size() < max_palette_size)
            palette.push_back({entry.red, entry.green, entry.blue, 0, entry.transmit});
    }
    return palette;
}

// Packets may run on from one row into the next.
void read_pixels(PictureSource& source, const Header& header, Image& image) {
    constexpr const char* cannot_read = "Cannot read data from TGA image.";
    const int size = size_in_bytes(source, header.pixel_bits);
    const bool is_coded = (header.type & run_length_coded) != 0;
    // Pixels of 32 bits alone keep their alpha; what the top bit of a 16-bit one gave is cleared
    // again in `advance`.
    image.has_transmit = size == 4;
    source.fail_with(cannot_read);

    int left_in_packet = 0;
    bool repeats = false;
    Pixel8 pixel;
    // Hands out the next pixel, and reads a packet's first byte when the last packet is used up.
    // In a run the first call decodes the pixel and the others repeat it. In a plain file
    // `repeats` stays false, so each call decodes, and the falling count has no effect.
    const auto advance = [&] {
        const bool starts_packet = is_coded && left_in_packet == 0;
        if (starts_packet) {
            source.fail_with(cannot_read);
            const int packet = source.byte();
            left_in_packet = packet_pixels(packet);
            repeats = (packet & run_packet) != 0;
            if (!repeats) source.fail_with("Cannot reading data from TGA image.");
        }
        if (starts_packet || !repeats) pixel = targa_decode_pixel(source, header.pixel_bits, size);
        if (!image.has_transmit) pixel.transmit = 0;
        --left_in_packet;
        return pixel;
    };

    for (int row = 0; row < image.height; ++row) {
        // Rows run from the bottom unless the descriptor says otherwise: of 480 rows the first
        // then lands at y = 479.
        const int y = (header.descriptor & top_row_first) != 0 ? row : image.height - 1 - row;
        if (image.storage == ImageStorage::Indexed) {
            // A one-byte pixel is decoded as a grey, so red holds the index itself.
            for (std::uint8_t& index : Index_Row(image, y)) index = advance().red;
        } else {
            // `generate` works on a copy of `advance`, but the state is captured by reference, so
            // a packet goes on into the next row.
            std::ranges::generate(Colour_Row(image, y), advance);
        }
    }
}

}  // namespace

std::unique_ptr<ImageFile> Open_Targa_File(const ImageFileRequest& request) {
    // The header has 16 bits for each side.
    if (request.width > max_side || request.height > max_side) Report_Error("The image is too large for a Targa file.");
    if (request.mode == ImageFileMode::ReadBack) return read_back(request);
    OutputStreamPtr stream = New_Output_Stream(request.name, FileKind::Targa, request.mode == ImageFileMode::Append);
    return stream ? std::make_unique<TargaImageFile>(request, std::move(stream)) : nullptr;
}

void Load_Targa_Image(Image& image, const std::string& name) {
    PictureSource source(name, FileKind::Targa, "Cannot open TGA image.", "Cannot read header from TGA image.");
    const std::optional<Header> header = read_header(source.file());
    if (!header) source.fail("Cannot reading header of TGA image.");
    const int kind = header->type & ~run_length_coded;
    if (kind < colour_mapped_type || kind > grey_type) {
        source.fail(String_Printf("Unsupported file type %d in TGA image.", header->type));
    }
    // Plain pixels take at least a byte. Coded, a run of 128 one-byte pixels fits into 2 bytes,
    // which makes 64 a byte.
    source.check_size(header->width, header->height, kind == header->type ? 1 : max_packet_pixels / 2);
    source.skip(header->id_length);

    if (header->map_length > 0) image.palette = read_colour_map(source, *header);
    Allocate_Image(image, header->width, header->height,
                   image.palette.empty() ? ImageStorage::Colour8 : ImageStorage::Indexed);
    read_pixels(source, *header, image);
}

}  // namespace corvel
