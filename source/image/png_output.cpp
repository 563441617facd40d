// Writes and continues PNG files.
//
// libpng can neither end a picture early nor be made to hand over the rows it has compressed, and a render that is
// stopped or killed needs both. So it only frames the chunks, and the rows are deflated here.
//
// A compressed stream cannot be reopened. To continue a file, it is moved aside and its rows are copied into a new one.
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "base/file_location.h"
#include "base/frontend_hooks.h"
#include "base/messages.h"
#include "base/outside_calls.h"
#include "image/picture_output.h"
#include "image/png_library.h"
#include "options/render_options.h"

namespace corvel {
namespace {

constexpr int compression_level = 5;

// The sample format of a file and its recorded extras, taken from the options for a new file and
// from the old header for a copy. `significant_bits` says how many top bits of a stored sample
// carry data.
struct Layout {
    int depth = 8;  // of a stored sample
    int significant_bits = 8;
    bool is_grey = false;
    bool has_alpha = false;
    double gamma = 0.0;  // 0 when none is recorded
    int first_column = 0;
    int first_row = 0;

    int channels() const { return (is_grey ? 1 : 3) + (has_alpha ? 1 : 0); }
    std::size_t pixel_size() const { return channels() * depth / 8; }
};

Layout layout_from_options(int first_row) {
    const int bits = options.hf_gray_16 ? 16 : options.bits_per_colour;
    // A setting of 12 bits is stored in 16-bit samples with 12 significant, one of 5 in 8-bit
    // samples with 5.
    return {.depth = bits > 8 ? 16 : 8,
            .significant_bits = bits,
            .is_grey = options.hf_gray_16,
            .has_alpha = options.output_alpha,
            .gamma = options.create_histogram ? 1.0 : std::clamp(1.0 / options.display_gamma, 0.001, 1000.0),
            .first_column = options.window.first_column,
            .first_row = first_row};
}

// Each flush costs some compression, and each row not flushed is lost if the program is killed.
std::size_t rows_between_flushes(std::size_t width, std::size_t row_size) {
    constexpr std::size_t fewest_buffered_rows = 5;
    constexpr std::size_t usual_pixels = 6400;
    constexpr std::size_t fewest_rows = 10;
    const auto buffer_size = static_cast<std::size_t>(std::max(options.buffer_size, 0));
    // A user's buffer counts if it holds more than five rows: 65536 bytes at 1920 a row give a
    // flush every 34 rows. Otherwise a width of 320 gives 6400 / 320 = 20 rows, and from 640
    // pixels on it stays at 10.
    if (options.buffer_output && buffer_size > fewest_buffered_rows * row_size) return buffer_size / row_size;
    return std::max(usual_pixels / width, fewest_rows);
}

// The errors are the distances of the neighbours from left + above - corner, with the common terms
// cancelled. With left 10, above 20 and corner 15 that estimate is 15, so the corner wins with
// error 0. Ties must go to left, then above: the PNG format fixes the order, and a decoder repeats
// the same choice.
int paeth_prediction(int left, int above, int corner) {
    const int left_error = std::abs(above - corner);
    const int above_error = std::abs(left - corner);
    const int corner_error = std::abs(left + above - 2 * corner);
    if (left_error <= above_error && left_error <= corner_error) return left;
    return above_error <= corner_error ? above : corner;
}

// A row passes through `pack`, `filter` and `compress`, and leaves as IDAT chunks when the output
// buffer fills or a flush comes due. Rows copied from an old file enter at `write_packed_row`,
// already in the layout's byte form.
class PngImageFile final : public ImageFile {
public:
    PngImageFile(const ImageFileRequest& request, const Layout& layout, OutputStreamPtr stream)
        : ImageFile(request),
          layout(layout),
          output(std::move(stream)),
          session(*output),
          packed(layout.pixel_size() * width),
          above(packed.size()),
          filtered(1 + packed.size()),
          flush_interval(rows_between_flushes(width, packed.size())) {
        line = layout.first_row;
        // Flushed at once, so that the header is in the file before the first row is computed.
        check(session.attempt([this] { write_header(); }) && FileStream_Flush(*output));
        if (deflateInit(&deflater, compression_level) != Z_OK) Report_Error("Cannot allocate PNG data structures");
    }

    ~PngImageFile() override {
        // A render that stops early still gets a properly ended zlib stream and an IEND. The
        // result is dropped, since a destructor is no place for a fatal error. After a failure
        // nothing may be written, as the session is then of no use.
        if (!is_over) static_cast<void>(write_end());
        deflateEnd(&deflater);
    }

    void Write_Line(std::span<const Colour> row) override {
        pack(row);
        write_packed_row(packed);
    }

    void Finish() override {
        check(write_end() && FileStream_Close(*output));
        is_over = true;
    }

    void write_packed_row(std::span<const std::uint8_t> row) {
        filter(row);
        check(compress(filtered, Z_NO_FLUSH));
        ++line;
        if (++unflushed_rows == flush_interval) flush();
    }

    void flush() {
        // A sync flush makes zlib put out all it holds, up to a byte boundary, so that the rows so
        // far can be decoded even if nothing follows. With no new rows there is nothing to push
        // out.
        if (std::exchange(unflushed_rows, 0) != 0) check(compress({}, Z_SYNC_FLUSH) && FileStream_Flush(*output));
    }

private:
    void check(bool succeeded) {
        if (succeeded) return;
        // Set before the fatal error, so that the destructor, if it runs, does not write to a
        // failed session.
        is_over = true;
        session.report_messages();
        Report_Error("Cannot write PNG output data to %s.", name.c_str());
    }

    void write_header() {
        const auto bits = static_cast<png_byte>(layout.significant_bits);
        const png_color_8 significant{bits, bits, bits, bits, bits};
        const int type = (layout.is_grey ? 0 : PNG_COLOR_MASK_COLOR) | (layout.has_alpha ? PNG_COLOR_MASK_ALPHA : 0);
        png_set_IHDR(session.png, session.info, width, height, layout.depth, type, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_sBIT(session.png, session.info, &significant);
        if (layout.gamma > 0.0) png_set_gAMA(session.png, session.info, layout.gamma);
        if (layout.first_column != 0 || layout.first_row != 0) {
            png_set_oFFs(session.png, session.info, layout.first_column, layout.first_row, PNG_OFFSET_PIXEL);
        }
        png_write_info(session.png, session.info);
    }

    // The bits below the significant ones repeat the top bits, so that white stays white.
    void pack(std::span<const Colour> row) {
        const unsigned maximum = (1U << layout.depth) - 1;
        const unsigned significant = maximum & ~(maximum >> layout.significant_bits);
        std::uint8_t* next = packed.data();
        const auto put = [&](unsigned sample) {
            // With 12 significant bits in 16 the mask is 0xFFF0, and 0xABCD becomes 0xABC0 | 0xA =
            // 0xABCA, while 0xFFFF stays as it is. At full depth the mask covers all bits and the
            // shift yields 0.
            sample = (sample & significant) | sample >> layout.significant_bits;
            if (layout.depth == 16) *next++ = static_cast<std::uint8_t>(sample >> 8);
            *next++ = static_cast<std::uint8_t>(sample);
        };
        for (const Colour& colour : row) {
            if (layout.is_grey) {
                put(To_Sample(Picture_Grey(colour), maximum));
            } else {
                for (const float value : {colour.red, colour.green, colour.blue}) put(To_Sample(value, maximum));
            }
            if (layout.has_alpha) put(maximum - To_Sample(colour.transmit, maximum));
        }
    }

    void filter(std::span<const std::uint8_t> row) {
        const std::size_t step = layout.pixel_size();
        filtered[0] = PNG_FILTER_VALUE_PAETH;
        // Predictions use the unfiltered bytes. In the first pixel left and corner count as 0, and
        // Paeth then comes down to the byte above. Differences wrap modulo 256: 5 - 10 is stored
        // as 251, and a decoder gets 251 + 10 = 261, which is 5 again.
        for (std::size_t i = 0; i < row.size(); ++i) {
            const int prediction = i < step ? above[i] : paeth_prediction(row[i - step], above[i], above[i - step]);
            filtered[1 + i] = static_cast<std::uint8_t>(row[i] - prediction);
        }
        // The row above is replaced after the loop, which still needs the old one.
        std::ranges::copy(row, above.begin());
    }

    // Writes an IDAT chunk whenever the buffer is full, and at a flush.
    bool compress(std::span<std::uint8_t> bytes, int flush_mode) {
        deflater.next_in = bytes.data();
        deflater.avail_in = static_cast<uInt>(bytes.size());
        // deflate leaves output space over once it has taken all input and, at a flush, has
        // nothing more pending, so a full buffer means another round. Without a flush a partly
        // filled buffer waits in `compressed` for the next call.
        do {
            deflater.next_out = compressed.data() + compressed_size;
            deflater.avail_out = static_cast<uInt>(compressed.size() - compressed_size);
            if (deflate(&deflater, flush_mode) == Z_STREAM_ERROR) return false;
            compressed_size = compressed.size() - deflater.avail_out;
            const bool is_due = deflater.avail_out == 0 || (flush_mode != Z_NO_FLUSH && compressed_size != 0);
            if (is_due && !write_chunk("IDAT", std::exchange(compressed_size, 0))) return false;
        } while (deflater.avail_out == 0);
        return true;
    }

    bool write_chunk(const char* type, std::size_t size) {
        return session.attempt(
            [&] { png_write_chunk(session.png, reinterpret_cast<png_const_bytep>(type), compressed.data(), size); });
    }

    // Without a row there is no stream to end: the file stays a bare header, and that counts as
    // success.
    bool write_end() { return line == layout.first_row || (compress({}, Z_FINISH) && write_chunk("IEND", 0)); }

    Layout layout;
    // `session` holds a pointer to this stream, so the stream must be declared before it and
    // outlive it.
    OutputStreamPtr output;
    PngSession session;
    Array<std::uint8_t> packed;
    Array<std::uint8_t> above;
    Array<std::uint8_t> filtered;
    z_stream deflater{};
    std::array<std::uint8_t, 32768> compressed{};
    std::size_t compressed_size = 0;
    std::size_t flush_interval;
    std::size_t unflushed_rows = 0;
    bool is_over = false;  // finished or failed
};

// The library's own messages are not passed on: it is normal for such a file to break off.
class PngReadBack final : public ImageFile {
public:
    PngReadBack(const ImageFileRequest& request, InputStreamPtr stream)
        : ImageFile(request), input(std::move(stream)), session(*input) {}

    // False for a file that cannot be continued.
    bool read_header() {
        png_structp png = session.png;
        png_infop info = session.info;
        if (!attempt([&] { png_read_info(png, info); })) return false;
        if (std::cmp_not_equal(png_get_image_width(png, info), width) ||
            std::cmp_not_equal(png_get_image_height(png, info), height)) {
            Report_Error("PNG file dimensions do not match render resolution.");
        }
        const int type = png_get_color_type(png, info);
        layout = {.depth = png_get_bit_depth(png, info),
                  .is_grey = (type & PNG_COLOR_MASK_COLOR) == 0,
                  .has_alpha = (type & PNG_COLOR_MASK_ALPHA) != 0,
                  .first_column = std::clamp(png_get_x_offset_pixels(png, info), 0, width),
                  .first_row = std::clamp(png_get_y_offset_pixels(png, info), 0, height)};
        layout.significant_bits = significant_bits();
        png_get_gAMA(png, info, &layout.gamma);
        line = layout.first_row;
        packed.resize(layout.pixel_size() * width);
        // The row code works on whole-byte samples in picture order, which rules out palettes,
        // small depths and interlacing.
        return type != PNG_COLOR_TYPE_PALETTE && layout.depth >= 8 &&
               png_get_interlace_type(png, info) == PNG_INTERLACE_NONE;
    }

    // No transformation is set, so the bytes come as stored and a copy can filter them again
    // unchanged. The result is also false at the place where the old file breaks off.
    bool read_packed_row() {
        return attempt([this] { png_read_row(session.png, packed.data(), nullptr); });
    }

    RowResult Read_Line(std::span<Colour> row) override {
        if (!read_packed_row()) {
            Status_Printf("\n");
            return RowResult::NoMoreRows;
        }
        if (line % 32 == 31) Status_Printf(".");
        // For grey the step is 0, so red, green and blue all come from channel 0; otherwise they
        // are channels 0, 1 and 2.
        const int next_colour = layout.is_grey ? 0 : 1;
        for (int x = 0; x < width; ++x) {
            const auto high_byte = [&](int channel) {
                return packed[x * layout.pixel_size() + channel * layout.depth / 8];
            };
            row[x] = From_Bytes(high_byte(0), high_byte(next_colour), high_byte(2 * next_colour),
                                layout.has_alpha ? high_byte(layout.channels() - 1) : 255);
        }
        ++line;
        return RowResult::Read;
    }

    Layout layout;
    Array<std::uint8_t> packed;

private:
    template <typename Calls>
    bool attempt(const Calls& calls) {
        if (session.attempt(calls)) return true;
        session.report_stream_error();
        return false;
    }

    // Only a count that a render could have written with this depth is taken.
    int significant_bits() const {
        png_color_8p recorded = nullptr;
        if (png_get_sBIT(session.png, session.info, &recorded) == 0) return layout.depth;
        const int bits = layout.is_grey ? recorded->gray : recorded->red;
        // A depth of 8 admits 5 to 8 bits and a depth of 16 admits 9 to 16; anything else is
        // replaced by the full depth.
        return bits > layout.depth / 2 && bits <= layout.depth ? bits : layout.depth;
    }

    InputStreamPtr input;
    PngSession session;
};

// The directory is the picture's own, so that moving it is a rename in place. The rest depends on
// the scene and must come out the same in a later run for `recover_temporary_file` to find it.
std::string temporary_name(const std::string& name) {
    return Split_Path(name).directory + options.scene_base_name + ".tpn";
}

bool move_file(const std::string& from, const std::string& to) {
    return Frontend_Allow_Write(from, FileKind::PNG) && Frontend_Allow_Write(to, FileKind::PNG) &&
           Rename_File(from, to);
}

bool remove_file(const std::string& name) {
    const OutsideCall outside;
    return std::remove(name.c_str()) == 0;
}

// A temporary file is left when the program was killed while it copied one.
void recover_temporary_file(const std::string& name) {
    const std::string temporary = temporary_name(name);
    // A temporary file that stands alone is the old picture and gets its name back below. If both
    // exist, the code does not judge which one to keep, and stops.
    if (name == standard_output_name || !Is_File(temporary)) return;
    if (Is_File(name)) {
        Report_Error(
            "Both original and temporary PNG files exist after an interrupted trace.\n"
            "Please delete either %s or %s (preferrably the smaller).",
            name.c_str(), temporary.c_str());
    }
    if (!move_file(temporary, name)) Report_Error("Cannot open temporary PNG file for continuing trace.");
}

std::unique_ptr<ImageFile> read_back(const ImageFileRequest& request) {
    recover_temporary_file(request.name);
    InputStreamPtr input = Open_For_Read_Back(request.name, FileKind::PNG);
    if (!input) return nullptr;
    auto file = std::make_unique<PngReadBack>(request, std::move(input));
    if (!file->read_header()) {
        Status_Printf("\n");
        return nullptr;
    }

    const Layout& layout = file->layout;
    // The file's format overrides the options, so that the rest of the render matches the rows
    // already there.
    options.output_alpha = layout.has_alpha;
    options.hf_gray_16 = layout.is_grey;
    options.bits_per_colour = layout.significant_bits;
    options.window.first_column = layout.first_column;
    if (layout.is_grey) options.palette = 'G';
    Announce_Resumption(request.name);
    return file;
}

// Starts a file with the header of the old one and its rows above the requested line, all of them written through.
std::unique_ptr<ImageFile> start_as_copy(const ImageFileRequest& request, const std::string& old_name) {
    InputStreamPtr input = New_Input_Stream(old_name, FileKind::PNG);
    if (!input) Report_Error("Cannot open temporary PNG file for continuing trace.");
    PngReadBack old(request, std::move(input));
    OutputStreamPtr output = old.read_header() ? New_Output_Stream(request.name, FileKind::PNG) : nullptr;
    if (!output) return nullptr;

    // Uses the old layout, gamma and offsets included, so the copied rows need no conversion. The
    // new file's line starts at the old first row, which is also the first row that `old`
    // delivers.
    auto file = std::make_unique<PngImageFile>(request, old.layout, std::move(output));
    while (file->Line_Number() < request.line) {
        // The old file holds fewer rows than the request needs; the null result makes the caller
        // give it back its name.
        if (!old.read_packed_row()) return nullptr;
        file->write_packed_row(old.packed);
    }
    // Has to be done before returning, as the caller deletes the old file next.
    file->flush();
    return file;
}

// Keeps a file under its temporary name, and gives it its own name back unless it is discarded.
class MovedAside {
public:
    explicit MovedAside(const std::string& name) : name(name), temporary(temporary_name(name)) {
        if (!move_file(name, temporary)) Report_Error("Cannot make temporary PNG file for continuing trace.");
    }
    MovedAside(const MovedAside&) = delete;
    MovedAside& operator=(const MovedAside&) = delete;

    ~MovedAside() {
        if (!is_discarded) Rename_File(temporary, name);
    }

    const std::string& path() const { return temporary; }

    void discard() {
        // Set first: even if the deletion fails, the destructor must not rename the old file over
        // the new one.
        is_discarded = true;
        if (!remove_file(temporary)) {
            Report_Warning(0, "Cannot delete temporary PNG file %s.\nPlease delete it.", temporary.c_str());
        }
    }

private:
    std::string name;
    std::string temporary;
    bool is_discarded = false;
};

}  // namespace

std::unique_ptr<ImageFile> Open_PNG_File(const ImageFileRequest& request) {
    if (request.mode == ImageFileMode::ReadBack) return read_back(request);
    if (request.mode == ImageFileMode::Append) {
        // Outlives the reader inside `start_as_copy`, so that reader is gone by the time the old
        // file is deleted or renamed.
        MovedAside old(request.name);
        std::unique_ptr<ImageFile> file = start_as_copy(request, old.path());
        if (file) old.discard();
        return file;
    }
    OutputStreamPtr stream = New_Output_Stream(request.name, FileKind::PNG);
    return stream ? std::make_unique<PngImageFile>(request, layout_from_options(request.line), std::move(stream))
                  : nullptr;
}

}  // namespace corvel
