// The JPEG format, through libjpeg. The library leaves by longjmp when it fails, so every call of it goes through
// `attempt`, and its callbacks only take notes: nothing with a destructor, and no fatal error, may lie across its
// frames.
#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdio>
#include <utility>

// These two need <cstdio> before them, and this order.
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include "base/messages.h"
#include "base/outside_calls.h"
#include "image/picture_output.h"
#include "image/picture_source.h"
#include "image/readers.h"
#include "options/render_options.h"

namespace corvel {
namespace {

using Buffer = std::array<JOCTET, 4096>;

class JpegErrors : public jpeg_error_mgr {
public:
    JpegErrors() {
        jpeg_std_error(this);
        error_exit = jpeg_on_error;
        output_message = jpeg_on_message;
    }

    // False if the library failed. `calls` must own no objects. The library takes locks of the C library's, as it
    // reads an environment variable while it sets up and as it formats a message, so it runs as an outside call; the
    // jump out of it lands inside that.
    template <typename Calls>
    [[nodiscard]] bool attempt(const Calls& calls) {
        const OutsideCall outside;
        if (setjmp(way_out) != 0) return false;
        calls();
        return true;
    }

    void report_messages() {
        for (const std::string& text : std::exchange(messages, {})) Report_Possible_Error("jpeglib: %s", text.c_str());
    }

private:
    static void jpeg_on_message(j_common_ptr codec) {
        std::array<char, JMSG_LENGTH_MAX> text{};
        codec->err->format_message(codec, text.data());
        static_cast<JpegErrors*>(codec->err)->messages.emplace_back(text.data());
    }

    [[noreturn]] static void jpeg_on_error(j_common_ptr codec) {
        jpeg_on_message(codec);
        std::longjmp(static_cast<JpegErrors*>(codec->err)->way_out, 1);
    }

    std::jmp_buf way_out{};
    std::vector<std::string> messages;
};

// A failed write is left for the owner to find in the stream.
class JpegDestination : public jpeg_destination_mgr {
public:
    explicit JpegDestination(OutputFileStream& stream) : jpeg_destination_mgr{}, stream(stream) {
        init_destination = jpeg_dest_start;
        empty_output_buffer = jpeg_dest_flush;
        term_destination = jpeg_dest_finish;
    }

private:
    static JpegDestination& of(j_compress_ptr codec) { return *static_cast<JpegDestination*>(codec->dest); }

    static void jpeg_dest_start(j_compress_ptr codec) { of(codec).drain(0); }

    static boolean jpeg_dest_flush(j_compress_ptr codec) {
        of(codec).drain(sizeof(Buffer));
        return TRUE;
    }

    static void jpeg_dest_finish(j_compress_ptr codec) {
        of(codec).drain(sizeof(Buffer) - codec->dest->free_in_buffer);
    }

    void drain(std::size_t count) {
        FileStream_Write(stream, buffer.data(), count);
        next_output_byte = buffer.data();
        free_in_buffer = buffer.size();
    }

    OutputFileStream& stream;
    Buffer buffer{};
};

class JpegSource : public jpeg_source_mgr {
public:
    explicit JpegSource(InputFileStream& stream) : jpeg_source_mgr{}, stream(stream) {
        init_source = term_source = [](j_decompress_ptr) {};
        fill_input_buffer = jpeg_src_fill;
        skip_input_data = jpeg_src_skip;
        resync_to_restart = jpeg_resync_to_restart;
    }

private:
    // A file that breaks off is given an end marker, so that what there is of the picture can be used.
    static boolean jpeg_src_fill(j_decompress_ptr codec) {
        JpegSource& source = *static_cast<JpegSource*>(codec->src);
        source.next_input_byte = source.buffer.data();
        source.bytes_in_buffer = FileStream_Read_Some(source.stream, source.buffer.data(), source.buffer.size());
        if (source.bytes_in_buffer == 0) {
            WARNMS(codec, JWRN_JPEG_EOF);
            source.buffer[0] = 0xff;
            source.buffer[1] = JPEG_EOI;
            source.bytes_in_buffer = 2;
        }
        return TRUE;
    }

    static void jpeg_src_skip(j_decompress_ptr codec, long count) {
        JpegSource& source = *static_cast<JpegSource*>(codec->src);
        const auto wanted = static_cast<std::size_t>(std::max(count, 0L));
        const std::size_t buffered = std::min(wanted, source.bytes_in_buffer);
        source.next_input_byte += buffered;
        source.bytes_in_buffer -= buffered;
        if (wanted > buffered)
            FileStream_Seek(source.stream, static_cast<std::int64_t>(wanted - buffered), SeekFrom::Current);
    }

    InputFileStream& stream;
    Buffer buffer{};
};

// Destroying is harmless for a codec that was never created.
template <typename Record>
struct Codec : Record {
    explicit Codec(JpegErrors& errors) : Record{} { this->err = &errors; }
    Codec(const Codec&) = delete;
    Codec& operator=(const Codec&) = delete;
    ~Codec() { jpeg_destroy(reinterpret_cast<j_common_ptr>(static_cast<Record*>(this))); }
};

class JpegImageFile final : public ImageFile {
public:
    JpegImageFile(const ImageFileRequest& request, OutputStreamPtr stream)
        : ImageFile(request),
          output(std::move(stream)),
          destination(*output),
          codec(errors),
          samples(std::size_t{3} * width) {
        check(errors.attempt([this] {
            jpeg_create_compress(&codec);
            codec.dest = &destination;
            codec.image_width = width;
            codec.image_height = height;
            codec.input_components = 3;
            codec.in_color_space = JCS_RGB;
            jpeg_set_defaults(&codec);
            jpeg_set_quality(&codec, options.jpeg_quality, TRUE);
            jpeg_start_compress(&codec, TRUE);
            fill_with_black(line);
        }));
    }

    ~JpegImageFile() override {
        if (!is_over) static_cast<void>(write_end());
    }

    void Write_Line(std::span<const Colour> row) override {
        auto next = samples.begin();
        for (const Colour& colour : row) {
            for (const float value : {colour.red, colour.green, colour.blue})
                *next++ = static_cast<JSAMPLE>(To_Sample(value, 255));
        }
        check(errors.attempt([this] { write_samples(); }) && !output->fail);
        ++line;
    }

    void Finish() override {
        check(write_end() && FileStream_Close(*output));
        is_over = true;
    }

private:
    void check(bool succeeded) {
        if (succeeded) return;
        is_over = true;
        errors.report_messages();
        Report_Error("Cannot write JPEG output data to %s.", name.c_str());
    }

    void write_samples() {
        JSAMPROW row = samples.data();
        jpeg_write_scanlines(&codec, &row, 1);
    }

    // The format has no way to start late or end early, so rows that are not rendered are black.
    void fill_with_black(int end_row) {
        std::ranges::fill(samples, 0);
        while (std::cmp_less(codec.next_scanline, end_row)) write_samples();
    }

    bool write_end() {
        return errors.attempt([this] {
            fill_with_black(height);
            jpeg_finish_compress(&codec);
        });
    }

    OutputStreamPtr output;
    JpegErrors errors;
    JpegDestination destination;
    Codec<jpeg_compress_struct> codec;
    Array<JSAMPLE> samples;
    bool is_over = false;  // finished or failed
};

}  // namespace

std::unique_ptr<ImageFile> Open_JPEG_File(const ImageFileRequest& request) {
    if (request.mode == ImageFileMode::ReadBack) Report_Error("Cannot do partial reading of JPEG images.");
    if (request.mode == ImageFileMode::Append) Report_Error("Cannot continue from partial rendered JPEG images.");
    OutputStreamPtr stream = New_Output_Stream(request.name, FileKind::JPEG);
    return stream ? std::make_unique<JpegImageFile>(request, std::move(stream)) : nullptr;
}

void Load_JPEG_Image(Image& image, const std::string& name) {
    constexpr int best_pixels_per_byte = 2048;
    PictureSource source(name, FileKind::JPEG, "Cannot open JPEG file.", "Cannot read JPEG image.");
    JpegErrors errors;
    JpegSource bytes(source.file());
    Codec<jpeg_decompress_struct> codec(errors);
    const auto require = [&](const auto& calls) {
        const bool succeeded = errors.attempt(calls);
        errors.report_messages();
        if (!succeeded) source.fail();
    };

    require([&] {
        jpeg_create_decompress(&codec);
        codec.src = &bytes;
        jpeg_read_header(&codec, TRUE);
    });
    if (codec.out_color_space != JCS_GRAYSCALE && codec.out_color_space != JCS_RGB) {
        source.fail("Unsupported color format in JPEG image.");
    }
    source.check_size(codec.image_width, codec.image_height, best_pixels_per_byte);
    require([&] { jpeg_start_decompress(&codec); });

    Allocate_Image(image, static_cast<int>(codec.output_width), static_cast<int>(codec.output_height),
                   ImageStorage::Colour8);
    const std::size_t next_colour = codec.output_components == 1 ? 0 : 1;
    Array<JSAMPLE> samples(std::size_t{codec.output_width} * codec.output_components);
    for (int y = 0; y < image.height; ++y) {
        JSAMPROW next = samples.data();
        require([&] { jpeg_read_scanlines(&codec, &next, 1); });
        for (Pixel8& pixel : Colour_Row(image, y)) {
            pixel = Make_Pixel(next[0], next[next_colour], next[2 * next_colour]);
            next += codec.output_components;
        }
    }
    require([&] { jpeg_finish_decompress(&codec); });
}

}  // namespace corvel
