// The Netpbm formats: PPM for colour and PGM for grey, each as text or binary.
#include <algorithm>
#include <optional>
#include <utility>

#include "base/messages.h"
#include "image/picture_output.h"
#include "image/picture_source.h"
#include "image/readers.h"
#include "options/render_options.h"

namespace corvel {
namespace {

// The largest maximum whose binary samples take one byte. Above it, put_sample and Load_PGM_Image
// use two bytes, high byte first.
constexpr int max_byte = 255;
constexpr int max_word = 65535;

struct Header {
    int width = 0;
    int height = 0;
    std::optional<int> maximum;
};

bool is_blank(int c) {
    return c == ' ' || c == '\t';
}

bool is_line_end(int c) {
    return c == '\n' || c == '\r';
}

// Returns the character that ends the comment, or `c` itself if it starts none.
int skip_comment(InputFileStream& file, int c) {
    // The loop starts on the '#', which is no line end, so it reads on until the line or the file
    // ends.
    if (c != '#') return c;
    while (!is_line_end(c) && c != end_of_file) c = FileStream_Read_Byte(file);
    return c;
}

// The next decimal number after any white space and comments. Excess digits saturate.
std::optional<int> read_number(InputFileStream& file) {
    // Keeps the next step within an int: 99,999,999 * 10 + 9 is 999,999,999.
    constexpr int largest = 99'999'999;
    const auto is_digit = [](int c) { return c >= '0' && c <= '9'; };
    // Starts as a blank so that the loop reads at least one character.
    int c = ' ';
    while (is_blank(c) || is_line_end(c) || c == '\v' || c == '\f') c = skip_comment(file, FileStream_Read_Byte(file));
    const int sign = c == '-' ? -1 : 1;
    if (sign < 0) c = FileStream_Read_Byte(file);
    if (!is_digit(c)) return std::nullopt;

    int value = 0;
    for (; is_digit(c); c = FileStream_Read_Byte(file)) value = std::min(value * 10 + (c - '0'), largest);
    // The character after the digits goes back, because skip_end_of_header has to judge whether it
    // separates the header from the samples.
    FileStream_Ungetc(file, c);
    return sign * value;
}

// The samples start after the header's last line, or after a single blank if they follow on that line.
void skip_end_of_header(InputFileStream& file) {
    // The place just past a single separator, where binary samples begin if they share the
    // header's last line.
    const std::int64_t after_one = FileStream_Position(file) + 1;
    int c = ' ';
    while (is_blank(c)) c = FileStream_Read_Byte(file);
    // A '#' counts as a comment here when it directly follows the number. After a blank, as in
    // "255 #", the position is already past after_one, and the '#' is taken for the first sample
    // byte.
    if (c == '#' && FileStream_Position(file) == after_one) c = skip_comment(file, c);
    // A line feed after the carriage return belongs to the same line end. Another byte is already
    // a sample and goes back.
    if (c == '\r') {
        if (const int next = FileStream_Read_Byte(file); next != '\n') FileStream_Ungetc(file, next);
    } else if (c != '\n' && c != end_of_file) {
        // More blanks may themselves be samples. After "255" and the bytes 0x20 0x20 0x41, reading
        // resumes at the second 0x20.
        FileStream_Seek(file, after_one);
    }
}

// The digit after the 'P' that opens the file, or 0.
int read_magic(InputFileStream& file) {
    return FileStream_Read_Byte(file) == 'P' ? FileStream_Read_Byte(file) : 0;
}

// Leaves the file at the first sample. A missing width or height becomes 0, but a missing maximum
// stays empty, so that read_back can refuse it and the two loaders can report it in their own
// ways.
Header read_header(InputFileStream& file) {
    Header header;
    header.width = read_number(file).value_or(0);
    header.height = read_number(file).value_or(0);
    header.maximum = read_number(file);
    skip_end_of_header(file);
    return header;
}

// Writes binary rows, P5 for grey and P6 for colour, through a PictureOutput that may hold several
// rows back.
class PpmImageFile final : public ImageFile {
public:
    PpmImageFile(const ImageFileRequest& request, OutputStreamPtr stream)
        : ImageFile(request),
          output(std::move(stream), String_Printf("Error writing PPM output data to %s.", name.c_str())) {
        // A continued file already has its header; a second one would be read as samples.
        if (request.mode != ImageFileMode::Write) return;
        // A colour picture of 640 by 480 with 8 bits per colour starts with "P6", "640 480" and
        // "255" on three lines.
        for (const char c : String_Printf("P%c\n%d %d\n%u\n", is_grey ? '5' : '6', width, height, maximum))
            output.put(c);
        // The header goes out at once, since end_row might hold it back together with the first
        // rows.
        output.flush();
    }

    void Write_Line(std::span<const Colour> row) override {
        for (const Colour& colour : row) {
            if (is_grey) {
                put_sample(Picture_Grey(colour));
            } else {
                for (const float value : {colour.red, colour.green, colour.blue}) put_sample(value);
            }
        }
        output.end_row();
        ++line;
    }

    void Finish() override { output.close(); }

private:
    void put_sample(double value) {
        // With a maximum of 65535, 0.5 becomes 32767, or 0x7FFF, and is written as 0x7F and 0xFF.
        // The second put drops the high bits.
        const unsigned sample = To_Sample(value, maximum);
        if (maximum > max_byte) output.put(sample >> 8);
        output.put(sample);
    }

    PictureOutput output;
    // Must be declared before `maximum`, whose initializer reads it. Both are set before the
    // constructor's body writes the header.
    bool is_grey = options.hf_gray_16;
    unsigned maximum = is_grey ? max_word : (1U << options.bits_per_colour) - 1;
};

class PpmReadBack final : public ImageFile {
public:
    PpmReadBack(const ImageFileRequest& request, InputStreamPtr stream)
        : ImageFile(request), input(std::move(stream)), bytes(std::size_t{3} * width) {}

    RowResult Read_Line(std::span<Colour> row) override {
        const std::size_t count = FileStream_Read_Some(*input, bytes.data(), bytes.size());
        // A file that ends between rows is merely unfinished, while one that ends inside a row is
        // damaged. At width 100 a row has 300 bytes, so 0 bytes mean no more rows and 1 to 299
        // mean damage. Neither case advances `line`, which still names the row that is due.
        if (count < bytes.size()) return count == 0 ? RowResult::NoMoreRows : RowResult::Damaged;
        for (int x = 0; x < width; ++x) row[x] = From_Bytes(bytes[3 * x], bytes[3 * x + 1], bytes[3 * x + 2]);
        ++line;
        return RowResult::Read;
    }

private:
    InputStreamPtr input;
    Array<std::uint8_t> bytes;
};

// Only binary colour files with a byte for each sample are continued.
std::unique_ptr<ImageFile> read_back(const ImageFileRequest& request, FileKind kind) {
    InputStreamPtr input = Open_For_Read_Back(request.name, kind);
    if (!input || read_magic(*input) != '6') return nullptr;
    const Header header = read_header(*input);
    // An empty maximum also differs from 255, so a broken header is turned down here too.
    if (header.maximum != max_byte) return nullptr;
    if (header.width != request.width || header.height != request.height) {
        Report_Error("PPM file dimensions do not match render resolution.");
    }
    // The writer that later appends to this file takes its format from these options, so they must
    // describe the old file: 8 bits give a maximum of 255 again, and colour gives three samples
    // per pixel.
    options.bits_per_colour = 8;
    options.hf_gray_16 = false;
    Announce_Resumption(request.name);
    return std::make_unique<PpmReadBack>(request, std::move(input));
}

Header read_picture_header(PictureSource& source) {
    const Header header = read_header(source.file());
    if (!Is_Reasonable_Image_Size(header.width, header.height))
        source.fail("Invalid width or height read from PPM image.");
    // A pixel takes at least one byte in these formats, so a large size that the file is too short
    // for is refused before memory is allocated.
    source.check_size(header.width, header.height, 1);
    return header;
}

// Out-of-range values are clamped: with a limit of 255, 300 becomes 255 and -5 becomes 0.
int read_text_sample(PictureSource& source, int limit) {
    const std::optional<int> sample = read_number(source.file());
    if (!sample) source.fail();
    return std::clamp(*sample, 0, limit);
}

}  // namespace

std::unique_ptr<ImageFile> Open_PPM_File(const ImageFileRequest& request) {
    const FileKind kind = options.hf_gray_16 ? FileKind::PGM : FileKind::PPM;
    if (request.mode == ImageFileMode::ReadBack) return read_back(request, kind);
    OutputStreamPtr stream = New_Output_Stream(request.name, kind, request.mode == ImageFileMode::Append);
    return stream ? std::make_unique<PpmImageFile>(request, std::move(stream)) : nullptr;
}

void Load_PPM_Image(Image& image, const std::string& name) {
    PictureSource source(name, FileKind::PPM, String_Printf("Cannot open PPM image %s.", name.c_str()),
                         "Cannot read data from PPM image.");
    const int magic = read_magic(source.file());
    if (magic != '3' && magic != '6') source.fail("File is not in PPM format.");
    const Header header = read_picture_header(source);
    // A missing maximum becomes 0 and is refused by the same test.
    const int maximum = header.maximum.value_or(0);
    if (maximum <= 0 || maximum > max_byte) {
        source.fail(String_Printf("Unsupported number of colors (%d) in PPM image.", maximum));
    }

    Allocate_Image(image, header.width, header.height, ImageStorage::Colour8);
    // Stretches samples to the range 0 to 255: with a maximum of 15, a 7 becomes 7 * 255 / 15 =
    // 119.
    const Array<PaletteEntry> levels = Grey_Palette(maximum);
    Array<std::uint8_t> samples(std::size_t{3} * image.width);
    for (int y = 0; y < image.height; ++y) {
        if (magic == '3') {
            for (std::uint8_t& sample : samples) sample = static_cast<std::uint8_t>(read_text_sample(source, maximum));
        } else if (const auto count = FileStream_Read_Some(source.file(), samples.data(), samples.size());
                   count < samples.size()) {
            if (count % 3 != 0) source.fail_with("Cannot reading data from PPM image.");
            source.fail();
        }
        // The table ends at `maximum`, but a binary sample can be larger, so it is limited before
        // the lookup.
        const auto level = [&](int i) { return levels[std::min<int>(samples[i], maximum)].red; };
        const std::span<Pixel8> row = Colour_Row(image, y);
        for (int x = 0; x < image.width; ++x) row[x] = Make_Pixel(level(3 * x), level(3 * x + 1), level(3 * x + 2));
    }
}

void Load_PGM_Image(Image& image, const std::string& name) {
    PictureSource source(name, FileKind::PGM, String_Printf("Cannot open PGM image %s.", name.c_str()),
                         "Cannot read data from PGM image.");
    const int magic = read_magic(source.file());
    if (magic != '2' && magic != '5') source.fail("File is not in PGM format.");
    const Header header = read_picture_header(source);
    if (!header.maximum) source.fail("Premature EOF in PGM image");
    const int maximum = *header.maximum;
    if (maximum <= 0 || maximum > max_word) {
        source.fail(String_Printf("Unsupported number of colors (%d) in PGM image.", maximum));
    }

    // Samples of one byte are stored unchanged as indices, and the grey palette does the scaling.
    if (maximum <= max_byte) {
        Allocate_Image(image, header.width, header.height, ImageStorage::Indexed);
        image.palette = Grey_Palette(maximum);
        if (magic == '5') return source.read(image.indices);
        for (std::uint8_t& index : image.indices) index = static_cast<std::uint8_t>(read_text_sample(source, max_byte));
        return;
    }
    Allocate_Image(image, header.width, header.height, ImageStorage::Colour8);
    for (Pixel8& pixel : image.colour8) {
        // Wide enough for the product below: 65535 * 65535 does not fit in 32 bits.
        const std::int64_t sample = magic == '5' ? source.big_endian(2) : read_text_sample(source, maximum);
        const auto grey = static_cast<int>(std::min<std::int64_t>(sample, maximum) * max_word / maximum);
        // The 16-bit grey is split, with its high byte in red and its low byte in green. With a
        // maximum of 1023, a 512 becomes 32799, or 0x801F, giving red 128 and green 31.
        pixel = Make_Pixel(grey >> 8, grey & max_byte, 0);
    }
}

}  // namespace corvel
